#pragma once
// The tip-of-the-day dialog: one tip at a time (heading and text), buttons to
// step back and forward, an optional more-information button per tip, a close
// button and a show-at-start-up check box. The tips come from the caller, as
// an array of {heading, text, show-more} records or a data server with the
// fields HEADING, TIPTEXT and SHOWMORE. The dialog stores nothing itself:
// LASTTIP and SHOWONSTARTUP are left for the caller to keep.
#include "tipserver.h"

#include <QCheckBox>
#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVariant>

namespace buttons {

class WINTIPOFDAY : public QDialog {
    Q_OBJECT
  public:
    explicit WINTIPOFDAY(QWidget* parent = nullptr, const QVariant& extra = QVariant());

    // The controls, each named by its hyperlabel.
    QLabel* ODCBACKDROP = nullptr;
    QPushButton* OCCPBPREVIOUS = nullptr;
    QPushButton* OCCPBNEXT = nullptr;
    QPushButton* OCCPBCLOSE = nullptr;
    QPushButton* OCCPBMORE = nullptr;
    QCheckBox* ODCSHOWONSTARTUP = nullptr;
    QLabel* ODCTIPHEADING = nullptr;
    QPlainTextEdit* ODCTIPTEXT = nullptr;
    QLabel* picture() const { return m_picture; }

    // The position of the tip shown: index from 1 in an array, or record number.
    uint LASTTIP = 0;
    // Close a data-server source when the dialog closes.
    bool CLOSESERVER = true;

    // The tip source: an array of tip records, a data server, or anything else
    // (which shows nothing). The server is the caller's.
    void setTip(const QVariantList& tips);
    void setTip(NavigableServer* server);
    void setTip(const QVariant& other);
    bool tipIsArray() const { return m_source == Source::Array; }
    NavigableServer* tipServer() const { return m_source == Source::Server ? m_server : nullptr; }

    // Steps to the next tip and runs the dialog modally; the dialog's result.
    int SHOW(int showState = 0);
    void NEXTTIP();
    void PREVIOUSTIP();
    void LOADTIP();
    // Does nothing; a subclass shows more about the tip at LASTTIP.
    virtual QVariant MOREINFO();

    bool SHOWONSTARTUP() const;
    bool SHOWONSTARTUP(bool show);

    // The control the dialog last asked to take the focus.
    QWidget* focusRequest() const { return m_focusRequest; }

    // Fonts of the dialog: F1 the controls', F2 the heading's, F3 the text's.
    static QFont fontF1();
    static QFont fontF2();
    static QFont fontF3();

  public slots:
    void PBPREVIOUS() { PREVIOUSTIP(); }
    void PBNEXT() { NEXTTIP(); }
    void PBMORE() { MOREINFO(); }
    void PBCLOSE() { done(0); }

  protected:
    // Closes a data-server source (unless CLOSESERVER is false), then ends.
    void done(int result) override;
    virtual void PREINIT(QWidget* parent, const QVariant& extra) {
        Q_UNUSED(parent);
        Q_UNUSED(extra);
    }
    virtual void POSTINIT(QWidget* parent, const QVariant& extra) {
        Q_UNUSED(parent);
        Q_UNUSED(extra);
    }

  private:
    enum class Source { None, Array, Server, Other };
    void setFocusTo(QWidget* w);
    int tipCount() const;
    void showTip(const QString& heading, const QString& text, bool more);
    void showNoTip();
    QRect dlu(int x, int y, int w, int h) const;

    Source m_source = Source::None;
    QVariantList m_tips;
    NavigableServer* m_server = nullptr;
    QLabel* m_picture = nullptr;
    QPointer<QWidget> m_focusRequest;
    double m_baseX = 6, m_baseY = 13;
};

} // namespace buttons
