#pragma once
// Database errors: Firebird's own message text with its SQLCODE and GDS code.
#include <QString>
#include <stdexcept>

namespace Firebird {
class IStatus;
}

namespace fb {

class Error : public std::runtime_error {
public:
    explicit Error(const QString &message, int sqlCode = 0, long gdsCode = 0, bool connectionLost = false);

    // The message as Firebird formats it (several lines for a chained status).
    QString message() const { return message_; }
    int sqlCode() const { return sqlCode_; }
    // The first ISC error code of the status vector (isc_xxx), 0 for errors of this layer.
    long gdsCode() const { return gdsCode_; }
    // The connection to the database broke under the call (a server restarted or the network went away).
    bool connectionLost() const { return connectionLost_; }

    // Builds the error from a failed status vector.
    static Error fromStatus(const Firebird::IStatus *status);

private:
    QString message_;
    int sqlCode_;
    long gdsCode_;
    bool connectionLost_;
};

// What a lost connection is said with, first of its message.
QString connectionLostSentence();

// How many errors of any connection said the connection was lost, since the process started: a connection
// compares it with what it saw last to know whether to look at itself.
unsigned lostConnectionCount();

} // namespace fb
