#pragma once
// Database errors: what the user is told, the engine's own text for the log, its SQLCODE and GDS code.
#include <QString>
#include <stdexcept>

namespace Firebird {
class IStatus;
}

namespace fb {

// A failure the user can act on, told in Croatian: what happened and what to do. Read from the engine's status
// codes here and nowhere else.
enum class Trouble {
    None,           // any other failure: the engine's text is the message
    ConnectionLost, // the connection broke after it was made (a server restarted, the network went away)
    ServerGone,     // no server answers at the database's address
    FileMissing,    // the database file is not where its name says
    FileDenied,     // the database file is there but may not be opened
    ReadOnly,       // the database or its file system cannot be written to
    NoRoom,         // the disk holds no more of the database
};

class Error : public std::runtime_error {
public:
    explicit Error(const QString &message, int sqlCode = 0, long gdsCode = 0, bool connectionLost = false);
    // A failure of a known kind: message is the Croatian sentence, engineMessage the engine's own lines.
    Error(Trouble trouble, const QString &message, const QString &engineMessage, int sqlCode, long gdsCode,
          bool connectionLost);

    // What the user reads: for a Trouble its Croatian sentence alone, otherwise the message as Firebird formats it
    // (several lines for a chained status) or this layer's own text.
    QString message() const { return message_; }
    // The engine's own lines, for the log (the same as message() where there is no Trouble).
    QString engineMessage() const { return engineMessage_; }
    Trouble trouble() const { return trouble_; }
    int sqlCode() const { return sqlCode_; }
    // The first ISC error code of the status vector (isc_xxx), 0 for errors of this layer.
    long gdsCode() const { return gdsCode_; }
    // No usable connection: it broke under the call, or one could not be made again (then trouble() says why).
    bool connectionLost() const { return connectionLost_; }

    // Builds the error from a failed status vector; a Trouble's engine text is written to the log.
    static Error fromStatus(const Firebird::IStatus *status);

private:
    QString message_;
    QString engineMessage_;
    Trouble trouble_ = Trouble::None;
    int sqlCode_;
    long gdsCode_;
    bool connectionLost_;
};

// What a lost connection is said with.
QString connectionLostSentence();
// The sentence of a Trouble; file is the database's file or host:path where the engine named one.
QString troubleSentence(Trouble trouble, const QString &file = QString());

// How many errors of any connection said the connection was lost, since the process started: a connection
// compares it with what it saw last to know whether to look at itself.
unsigned lostConnectionCount();
// Counts a loss found by other means (a connection that no longer answers after an error of another kind).
void countLostConnection();

} // namespace fb
