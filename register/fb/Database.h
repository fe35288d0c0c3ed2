#pragma once

#include <string>

namespace Firebird {
class IAttachment;
}

namespace fb {

// One connection to a Firebird database, embedded when the server name is empty.
class Database
{
public:
    Database(std::string server, std::string path, std::string user, std::string password,
             std::string characterSet);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    void Connect();
    // Makes a new database file (default character set = the connection's) and stays connected.
    void Create();
    void Disconnect();
    bool Connected() const;

    std::string ConnectionString() const;
    Firebird::IAttachment *Attachment() const;

private:
    std::string ParameterBlock(bool creating) const;
    void Attach(bool creating);

    std::string server_;
    std::string path_;
    std::string user_;
    std::string password_;
    std::string characterSet_;
    Firebird::IAttachment *attachment_ = nullptr;
};

} // namespace fb
