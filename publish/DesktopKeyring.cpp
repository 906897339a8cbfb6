/*
 * Stores and looks up the calendar server's password through libsecret. Its three password
 * functions are bound once, on first use, into a table shared by the whole process. Store and
 * Lookup both go through Available first, so neither reaches libsecret without a session bus and a
 * fully bound library. Each password is filed under a schema with two string attributes, server
 * and user, and a later Lookup must give both exactly.
 */
#include "publish/DesktopKeyring.h"

#include "ports/SharedLibrary.h"
#include "text/Translation.h"

#include <libsecret/secret.h>

#include <cstdlib>
#include <cstring>

namespace qv::keyring {

namespace {

// Entry points bound from libsecret at run time. They are called only when error is empty, because
// a failed bind leaves the later pointers null.
struct SecretLibrary {
    std::string error;
    decltype(&secret_password_store_sync) store = nullptr;
    decltype(&secret_password_lookup_sync) lookup = nullptr;
    decltype(&secret_password_free) free = nullptr;
};

SecretLibrary OpenSecret() {
    SecretLibrary secret;
    SharedLibrary library(QUORVANE_LIBSECRET_SONAME, "the keyring library");
    // The && chain stops at the first step that fails, so error is set from Problem() whenever the
    // library or any one of the symbols is missing.
    const bool bound = library.Loaded() &&
                       library.Bind("secret_password_store_sync", secret.store) &&
                       library.Bind("secret_password_lookup_sync", secret.lookup) &&
                       library.Bind("secret_password_free", secret.free);
    if (!bound)
        secret.error = library.Problem();
    return secret;
}

const SecretLibrary& Secret() {
    // A function-local static: the library is opened at most once per process, on the first call,
    // and the language makes that first initialisation thread-safe.
    static const SecretLibrary library = OpenSecret();
    return library;
}

const SecretSchema& Schema() {
    // libsecret reads the attribute list up to the entry whose name is null. made{} zeroes every
    // slot, and entry 2 marks that end explicitly.
    static const SecretSchema schema = [] {
        SecretSchema made{};
        made.name = "org.nevlan.Quorvane.CalendarServer";
        made.flags = SECRET_SCHEMA_NONE;
        made.attributes[0] = {"server", SECRET_SCHEMA_ATTRIBUTE_STRING};
        made.attributes[1] = {"user", SECRET_SCHEMA_ATTRIBUTE_STRING};
        made.attributes[2] = {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING};
        return made;
    }();
    return schema;
}

} // namespace

bool Available(std::string& why) {
    // Checked before Secret(), so without a session bus libsecret is not even opened. An unset
    // address and an empty one both count as no bus.
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (bus == nullptr || *bus == '\0') {
        why = Tr("the desktop keyring cannot be reached (no session message bus)");
        return false;
    }
    why = Secret().error;
    return why.empty();
}

bool Store(const std::string& url, const std::string& user, const std::string& password,
           std::string& why) {
    if (!Available(why))
        return false;
    const std::string label = "Quorvane calendar server " + url;
    // The two nulls are the cancellable and the error out-parameter. The name and value pairs
    // after them must use the schema's attribute names and end with nullptr. A zero return means
    // nothing was stored.
    if (Secret().store(&Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), password.c_str(),
                       nullptr, nullptr, "server", url.c_str(), "user", user.c_str(),
                       nullptr) == 0) {
        why = Tr("the desktop keyring did not store the password");
        return false;
    }
    return true;
}

std::optional<std::string> Lookup(const std::string& url, const std::string& user) {
    std::string why;
    if (!Available(why))
        return std::nullopt;
    // Matches on both attributes. A null result stands for both "no such entry" and a failed
    // lookup, because no error out-parameter is passed.
    gchar* found = Secret().lookup(&Schema(), nullptr, nullptr, "server", url.c_str(), "user",
                                   user.c_str(), nullptr);
    if (found == nullptr)
        return std::nullopt;
    // The password is copied into the std::string before the libsecret buffer is freed.
    std::string password = found;
    Secret().free(found); // libsecret clears the memory it frees
    return password;
}

} // namespace qv::keyring
