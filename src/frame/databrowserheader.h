#pragma once
#include <QHash>
#include <QHeaderView>
#include <QPixmap>

// The column-title row of the data browser: a title may carry a bitmap and a
// push button besides its caption.
class DataBrowserHeader : public QHeaderView {
    Q_OBJECT
  public:
    struct TitleBitmap {
        QPixmap bitmap;
        unsigned align = 0;
        int settings[4] = {0, 0, 0, 0};
        bool flag = false;
    };
    struct TitleButton {
        int style = 2;
        int id = 0;
        QString text = QStringLiteral("*");
        unsigned width = 8;
        QPixmap bitmap;
        unsigned align = 0;
        int settings[4] = {0, 0, 0, 0};
        bool flag = false;
    };

    explicit DataBrowserHeader(QWidget* parent = nullptr);

    void setTitleBitmap(int section, const TitleBitmap& bitmap);
    void setTitleButton(int section, const TitleButton& button);
    const TitleBitmap* titleBitmap(int section) const;
    const TitleButton* titleButton(int section) const;
    // Where the title button of a section sits, in header coordinates (empty
    // when the section has none).
    QRect titleButtonRect(int section) const;

  signals:
    void titleButtonClicked(int section, int buttonId);

  protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

  private:
    QRect buttonRectIn(const QRect& section, const TitleButton& button) const;

    QHash<int, TitleBitmap> bitmaps_;
    QHash<int, TitleButton> buttons_;
};
