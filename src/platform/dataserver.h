#pragma once
#include <QList>
#include <QString>
#include <QVariant>

// Data servers and their clients. A server holds rows of fields; grids and
// windows register with it as clients and hear of every move and change
// through notify(kind, description). Notifications can be suspended; the
// suspensions nest and notifications go out only while none is in force.
namespace dataserver {

// Notification kinds a server sends to its clients.
enum Notification : int {
    FieldChange = -1, // a field of the current row changed; description: the field name
    Close = 1,        // the server closes
    IntentToMove = 2, // asked before a move or a change of content; false refuses it
    RecordChange = 3, // the current row changed
    GoBottom = 4,     // moved to the last row
    GoTop = 5,        // moved to the first row
    Delete = 6,       // the current row was marked deleted
    Append = 7,       // a row was appended
    FileChange = 10,  // the whole content changed
};

} // namespace dataserver

class DataServer;

// Something that listens to data servers. A client leaves every server it
// is registered with when it is destroyed.
class DataServerClient {
  public:
    DataServerClient() = default;
    DataServerClient(const DataServerClient&) = delete;
    DataServerClient& operator=(const DataServerClient&) = delete;
    virtual ~DataServerClient();

    // One notification of a server. For IntentToMove a false answer refuses
    // the move; any other answer lets it go ahead.
    virtual QVariant notify(int kind, const QVariant& description) = 0;
    // The server is being destroyed; the client is no longer registered.
    virtual void serverDestroyed(DataServer* server) { Q_UNUSED(server); }

  private:
    friend class DataServer;
    QList<DataServer*> servers_;
};

// The base of every data server: client registration and the broadcast of
// notifications, with nesting suspension.
class DataServer {
  public:
    DataServer() = default;
    DataServer(const DataServer&) = delete;
    DataServer& operator=(const DataServer&) = delete;
    virtual ~DataServer();

    // Registering a client twice keeps one registration.
    void registerClient(DataServerClient* client);
    void unregisterClient(DataServerClient* client);
    bool isClient(const DataServerClient* client) const { return clients_.contains(client); }
    const QList<DataServerClient*>& clients() const { return clients_; }

    // Passes the notification to every registered client in registration
    // order, unless notifications are suspended. The answer: for
    // IntentToMove, false when any client answered false and true otherwise
    // (also while suspended); for other kinds the last client's non-null
    // answer, or a null value.
    virtual QVariant notify(int kind, const QVariant& description = QVariant());

    // Each suspension needs one reset. A reset without its suspension makes
    // the count negative and keeps the server silent until a suspension
    // brings it back to zero. The count stays within 16 bits.
    void suspendNotification();
    void resetNotification();
    int suspendCount() const { return suspend_; }
    bool notificationsSuspended() const { return suspend_ != 0; }

  private:
    QList<DataServerClient*> clients_;
    int suspend_ = 0;
};

// Suspends a server's notifications for the life of the guard.
class NotificationSuspender {
  public:
    explicit NotificationSuspender(DataServer* server) : server_(server) {
        if (server_) server_->suspendNotification();
    }
    ~NotificationSuspender() {
        if (server_) server_->resetNotification();
    }
    NotificationSuspender(const NotificationSuspender&) = delete;
    NotificationSuspender& operator=(const NotificationSuspender&) = delete;

  private:
    DataServer* server_;
};
