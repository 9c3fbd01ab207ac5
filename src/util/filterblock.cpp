/*
 * Binds a condition to one data server: the constructor registers the object as a client, and
 * DESTROY or the server's own end clears pointer and block together, so EVAL throws rather than
 * reaching a vanished server.
 */
#include "filterblock.h"

FILTERBLOCK::FILTERBLOCK(DataServer* server, Block block) {
    if (!server) throw std::invalid_argument("FILTERBLOCK needs a data server");
    if (!block) throw std::invalid_argument("FILTERBLOCK needs a condition");
    odb_ = server;
    bexpr_ = std::move(block);
    odb_->registerClient(this);
}

FILTERBLOCK::~FILTERBLOCK() {
    AXIT();
}

QVariant FILTERBLOCK::EVAL() const {
    if (!odb_ || !bexpr_) throw std::logic_error("FILTERBLOCK has no condition to evaluate");
    return bexpr_(*odb_);
}

void FILTERBLOCK::AXIT() {
    DESTROY();
}

FILTERBLOCK& FILTERBLOCK::DESTROY() {
    // A repeated call, such as the destructor's after DESTROY, finds no server and unregisters
    // nothing.
    if (odb_) odb_->unregisterClient(this);
    odb_ = nullptr;
    bexpr_ = nullptr;
    return *this;
}

QVariant FILTERBLOCK::notify(int code, const QVariant& description) {
    Q_UNUSED(code);
    Q_UNUSED(description);
    return {};
}

void FILTERBLOCK::serverDestroyed(DataServer* server) {
    if (server == odb_) {
        odb_ = nullptr;
        bexpr_ = nullptr;
    }
}
