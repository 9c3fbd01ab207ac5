#pragma once
#include "platform/dataserver.h"

#include <QVariant>
#include <functional>
#include <stdexcept>

// A condition bound to the data server it is evaluated with, so that both
// travel as one object. It listens to the server only to learn when the
// server goes away; from then on, as after DESTROY, EVAL has nothing to call.
class FILTERBLOCK : public DataServerClient {
  public:
    using Block = std::function<QVariant(DataServer&)>;

    // Throws std::invalid_argument for a null server or an empty block.
    FILTERBLOCK(DataServer* server, Block block);
    ~FILTERBLOCK() override;

    // The block's result for the stored server. Throws std::logic_error
    // after DESTROY or once the server is gone.
    QVariant EVAL() const;
    // Called when the object is freed: DESTROY.
    void AXIT();
    // Drops the server and the block.
    FILTERBLOCK& DESTROY();

    DataServer* ODB() const { return odb_; }
    const Block& BEXPR() const { return bexpr_; }

    QVariant notify(int code, const QVariant& description) override;
    void serverDestroyed(DataServer* server) override;

  private:
    DataServer* odb_ = nullptr;
    Block bexpr_;
};
