.pragma library

// Checks and edits of a camera's source address, over the parts the
// camera-source parser took it apart into.

var ipCameraType = 2

// Why a source cannot be used, or "" when it can.
function problem(text, parts, camType) {
    if (text.trim() === "")
        return qsTr("Enter the source address")
    if (parts.PROTOCOL === "")
        return qsTr("The source address has no scheme, such as rtsp://")
    if (camType === ipCameraType && parts.IP === "")
        return qsTr("The source address has no IP address")
    return ""
}

// Scheme, user part and the rest of a source such as
// rtsp://user:password@host:554/path; null without a scheme.
function split(source) {
    var found = /^([a-zA-Z][a-zA-Z0-9+.\-]*:\/\/)(?:([^@\/]*)@)?(.*)$/.exec(source.trim())
    return found === null ? null : { "scheme": found[1], "user": found[2] || "", "rest": found[3] }
}

// The host a source names, e.g. 192.168.1.10.
function hostOf(source) {
    var parts = split(source)
    return parts === null ? "" : /^(\[[^\]]*\]|[^:\/?#]*)/.exec(parts.rest)[1]
}

function decoded(text) {
    try {
        return decodeURIComponent(text)
    } catch (malformed) {
        return text
    }
}

// The login and password written in a source.
function credentialsOf(source) {
    var parts = split(source)
    if (parts === null || parts.user === "")
        return { "login": "", "password": "" }
    var colon = parts.user.indexOf(":")
    return colon < 0 ? { "login": decoded(parts.user), "password": "" }
                     : { "login": decoded(parts.user.slice(0, colon)), "password": decoded(parts.user.slice(colon + 1)) }
}

// The source with its login and password replaced; a source without a scheme
// is left as it is.
function withCredentials(source, login, password) {
    var parts = split(source)
    if (parts === null)
        return source
    var user = ""
    if (login !== "" || password !== "")
        user = encodeURIComponent(login) + (password !== "" ? ":" + encodeURIComponent(password) : "") + "@"
    return parts.scheme + user + parts.rest
}
