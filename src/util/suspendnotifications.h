#pragma once
// Keeps a table server's notifications suspended for the life of the guard,
// also when an exception leaves the operation. The server's own
// RESETNOTIFICATION never takes the count below 0.
template <class Server> class SuspendNotifications {
  public:
    explicit SuspendNotifications(Server* server) : m_server(server) { m_server->SUSPENDNOTIFICATION(); }
    ~SuspendNotifications() { m_server->RESETNOTIFICATION(); }
    SuspendNotifications(const SuspendNotifications&) = delete;
    SuspendNotifications& operator=(const SuspendNotifications&) = delete;

  private:
    Server* m_server;
};
