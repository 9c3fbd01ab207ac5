/*
 * Keeps the links between servers and clients and passes notifications along them. Each link is
 * stored on both sides, and registerClient and unregisterClient edit both lists together, so
 * whichever object dies first can take itself out of the other. Loops that change the lists or
 * call clients walk a copy.
 */
#include "dataserver.h"

#include <limits>

DataServerClient::~DataServerClient() {
    // Copy: unregistering edits the list.
    const QList<DataServer*> servers = servers_;
    for (DataServer* s : servers)
        s->unregisterClient(this);
}

DataServer::~DataServer() {
    const QList<DataServerClient*> clients = clients_;
    for (DataServerClient* c : clients) {
        unregisterClient(c);
        c->serverDestroyed(this);
    }
}

void DataServer::registerClient(DataServerClient* client) {
    if (!client || clients_.contains(client)) return;
    clients_.append(client);
    client->servers_.append(this);
}

void DataServer::unregisterClient(DataServerClient* client) {
    if (!client) return;
    clients_.removeAll(client);
    client->servers_.removeAll(this);
}

QVariant DataServer::notify(int kind, const QVariant& description) {
    const bool intent = kind == dataserver::IntentToMove;
    if (suspend_ != 0) return intent ? QVariant(true) : QVariant();
    bool allowed = true;
    QVariant answer;
    // A client may unregister itself or others while it is told; tell only
    // those still registered.
    const QList<DataServerClient*> clients = clients_;
    for (DataServerClient* c : clients) {
        if (!clients_.contains(c)) continue;
        const QVariant a = c->notify(kind, description);
        if (intent) {
            // A real bool false alone refuses; a null value or an int 0 does not. The loop goes on
            // after a refusal, so later clients are still asked.
            if (a.typeId() == QMetaType::Bool && !a.toBool()) allowed = false;
        } else if (!a.isNull()) {
            answer = a;
        }
    }
    return intent ? QVariant(allowed) : answer;
}

void DataServer::suspendNotification() {
    if (suspend_ < std::numeric_limits<short>::max()) ++suspend_;
}

void DataServer::resetNotification() {
    if (suspend_ > std::numeric_limits<short>::min()) --suspend_;
}
