// The toolkit's flat combo box with an optional history: new texts go to the top,
// an older equal entry is dropped, and the list can be kept in the profile.
#pragma once

#include <QColor>
#include <QComboBox>
#include <QTimer>

#include "toolkit/colors.h"
#include "toolkit/glyphs.h"

inline constexpr char kGuiComboHistorySection[] = "ComboHistory";

class CGuiComboBoxExt : public QComboBox {
  Q_OBJECT

public:
  enum DrawState { kNormal = 0, kHot = 1, kPressed = 2 };

  explicit CGuiComboBoxExt(QWidget* parent = nullptr);

  // Index of the new entry; -1 for an empty text.
  int AddString(const QString& text);

  void SetHistoryMode(bool history) { m_bHistory = history; }
  bool HistoryMode() const { return m_bHistory; }

  void SetColor(const QColor& face);
  QColor FaceColor() const { return m_clrFace; }
  // The system's button highlight and shadow, taken again on a colour change.
  QColor HighlightColor() const { return m_clrHighlight; }  // tests only
  QColor ShadowColor() const { return m_clrShadow; }  // tests only
  const GuiDrawLayer& DrawLayer() const { return m_wd; }  // tests only
  void SetColorRefresh(bool refresh) { m_bColorRefresh = refresh; }

  // The profile record of history name N: values "N0", "N1", ... and "NSaveCurrent".
  void LoadHistory(const QString& name, bool loadCurrent);
  void SaveHistory(const QString& name, bool saveCurrent);
  void ClearHistory(const QString& name);

  DrawState State() const;
  QRect DropButtonRect() const;
  int DropButtonWidth() const { return m_nThumbWidth; }

signals:
  // Enter in the box: the text was added; the id is the box's control id.
  void Command(int id);

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

public:
  void hidePopup() override;

private:
  void MakeHot();
  void HotTick();
  void PlaceEdit();
  void Complete(const QString& typed);
  void RefreshColors();
  bool ClearProfile(const QString& name, int count);

  bool m_bHot = false;
  bool m_bPressed = false;
  bool m_bHistory = false;
  bool m_bColorRefresh = true;
  int m_nThumbWidth = 0;
  QColor m_clrFace;
  QColor m_clrHighlight;
  QColor m_clrShadow;
  CGuiImageList m_arrows;  // glyph 0 is the drop arrow
  GuiDrawLayer m_wd;
  bool m_bDeleting = false;  // the last key deleted text
  QTimer m_hotTimer;
};
