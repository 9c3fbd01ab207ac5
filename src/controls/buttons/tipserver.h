#pragma once
// A data server whose records can be walked by number: what the tip-of-the-day
// dialog needs of a tip source. Records are numbered from 1; the position
// after the last record is the end of data.
#include "platform/arrayserver.h"
#include "platform/dataserver.h"

#include <QVariant>

namespace buttons {

class NavigableServer : public DataServer {
  public:
    virtual bool goTop() = 0;
    virtual bool goTo(int record) = 0;
    virtual bool skip(int records) = 0;
    virtual int recNo() const = 0;
    virtual int recCount() const = 0;
    virtual bool eof() const = 0;
    // The current record's field, a null value when there is no such field.
    virtual QVariant fieldGet(const QString& name) const = 0;
    virtual void close() = 0;
    virtual bool used() const = 0;
};

// The platform's array server seen as a navigable server. A logical field
// reads true for "T", "Y", "1" or ".T." (any case, spaces ignored).
class ArrayNavigableServer : public NavigableServer {
  public:
    // The array server is the caller's and must outlive this object.
    explicit ArrayNavigableServer(ArrayServer* server) : m_server(server) {}
    ArrayServer* server() const { return m_server; }

    bool goTop() override { return m_server->goTop(); }
    bool goTo(int record) override { return m_server->goTo(record); }
    bool skip(int records) override { return m_server->skip(records); }
    int recNo() const override { return m_server->recNo(); }
    int recCount() const override { return m_server->recCount(); }
    bool eof() const override { return m_server->eof(); }
    QVariant fieldGet(const QString& name) const override;
    void close() override { m_server->close(); }
    bool used() const override { return m_server->used(); }

  private:
    ArrayServer* m_server;
};

} // namespace buttons
