/*
 * Opens, creates and closes one attachment through the engine's provider interface. Connect() and
 * Create() both end in Attach(), which packs the login and character set into a parameter block
 * and keeps the resulting handle in attachment_. That pointer is the whole connection state: null
 * means disconnected, and Attachment() throws rather than hand out null.
 */
#include "register/fb/Database.h"

#include "register/fb/Error.h"
#include "register/fb/Status.h"

#include <utility>

namespace fb {

Database::Database(std::string server, std::string path, std::string user, std::string password,
                   std::string characterSet)
    : server_(std::move(server))
    , path_(std::move(path))
    , user_(std::move(user))
    , password_(std::move(password))
    , characterSet_(std::move(characterSet))
{
}

Database::~Database()
{
    try {
        Disconnect();
    } catch (const Error &) {
        // Destruction cannot report; Disconnect() has let go of the connection already.
    }
}

std::string Database::ConnectionString() const
{
    // Server "db1" and path "/data/a.fdb" give "db1:/data/a.fdb".
    return server_.empty() ? path_ : server_ + ":" + path_;
}

std::string Database::ParameterBlock(bool creating) const
{
    Status status;
    Firebird::IXpbBuilder *block =
        Status::Util()->getXpbBuilder(&status, Firebird::IXpbBuilder::DPB, nullptr, 0);
    status.Check();
    if (!user_.empty())
        block->insertString(&status, isc_dpb_user_name, user_.c_str());
    if (!password_.empty())
        block->insertString(&status, isc_dpb_password, password_.c_str());
    block->insertString(&status, isc_dpb_lc_ctype, characterSet_.c_str());
    if (creating) {
        block->insertString(&status, isc_dpb_set_db_charset, characterSet_.c_str());
        block->insertInt(&status, isc_dpb_sql_dialect, SQL_DIALECT_V6);
    }
    // The bytes are copied out before dispose() ends the builder, and with an explicit length,
    // since the block may hold zero bytes. The check waits until after dispose(), so that a throw
    // does not leak the builder.
    std::string bytes(reinterpret_cast<const char *>(block->getBuffer(&status)),
                      block->getBufferLength(&status));
    block->dispose();
    status.Check();
    return bytes;
}

void Database::Connect()
{
    if (!Connected())
        Attach(false);
}

void Database::Create()
{
    if (Connected())
        throw Error("The database is already connected.");
    Attach(true);
}

void Database::Attach(bool creating)
{
    // Must stay alive until the attach call returns, because bytes points into it.
    const std::string block = ParameterBlock(creating);
    const auto length = static_cast<unsigned>(block.size());
    const auto *bytes = reinterpret_cast<const unsigned char *>(block.data());
    Status status;
    Firebird::IProvider *provider = Status::Master()->getDispatcher();
    attachment_ = creating ? provider->createDatabase(&status, ConnectionString().c_str(), length, bytes)
                           : provider->attachDatabase(&status, ConnectionString().c_str(), length, bytes);
    provider->release();
    // Cleared before Check() throws, so a failed attach leaves the object disconnected and
    // Connect() can be tried again.
    if (status.Failed())
        attachment_ = nullptr;
    status.Check();
}

void Database::Disconnect()
{
    if (!Connected())
        return;
    Status status;
    attachment_->detach(&status);
    // A successful detach gives up the reference itself; after a failed one it is still held and
    // is released here.
    if (status.Failed())
        attachment_->release();
    attachment_ = nullptr;
    status.Check();
}

bool Database::Connected() const
{
    return attachment_ != nullptr;
}

Firebird::IAttachment *Database::Attachment() const
{
    if (!Connected())
        throw Error("The database is not connected.");
    return attachment_;
}

} // namespace fb
