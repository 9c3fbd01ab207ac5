#pragma once
// CUSTOMCONTROL: the base of self-made controls. It is a child widget of its
// owner window, placed at a position (top-left origin of the owner's client area)
// with a size, and carries what the control libraries ask of a control: its owner,
// its identifier, its name (the name of its hyper label, which names owner
// call-backs) and an optional background brush.
#include <QBrush>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class CUSTOMCONTROL : public QWidget {
    Q_OBJECT
  public:
    explicit CUSTOMCONTROL(QWidget* owner, int id = 0, const QPoint& position = {}, const QSize& size = {},
                           const QString& name = {});

    // The window the control was made for; its call-backs go there.
    QWidget* OWNER() const { return m_owner; }
    int ID() const { return m_id; }

    // The name of the control's hyper label; empty when it has none.
    QString NAMESYM() const { return objectName(); }
    void setNAMESYM(const QString& name) { setObjectName(name); }
    bool hasHyperLabel() const { return !objectName().isEmpty(); }

    // The background brush; none means the control uses the button face.
    std::optional<QBrush> BACKGROUND() const { return m_background; }
    void setBACKGROUND(const std::optional<QBrush>& brush);

    // Whether the control may take a new text now.
    virtual bool VALIDATECONTROL() const { return true; }

  private:
    QPointer<QWidget> m_owner;
    int m_id = 0;
    std::optional<QBrush> m_background;
};
