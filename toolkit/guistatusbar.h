// The toolkit's flat status bar: panes framed with one pixel, a painted size grip.
// A QStatusBar, so a main window can take it and show command prompts in it.
#pragma once

#include <QStatusBar>
#include <QVector>

class QLabel;

inline constexpr int kGuiStatusBarId = 0xE801;

class CGuiStatusBar : public QStatusBar {
  Q_OBJECT

public:
  // Pane style bits.
  static constexpr unsigned kPaneNoBorders = 0x100;
  static constexpr unsigned kPaneStretch = 0x800;

  explicit CGuiStatusBar(QWidget* parent = nullptr);

  // One pane per id; id 0 is the stretching message pane. Every pane is borderless:
  // the bar frames the panes itself.
  bool SetIndicators(const unsigned* ids, int count);

  // Puts the text into the pane with this id and sizes the pane to the text.
  // False when no pane has the id.
  bool SetPaneTextById(unsigned id, const QString& text);

  virtual void SetStyle(int style);
  int Style() const { return m_nStyle; }
  void SetTintedBorders(bool tinted);

  int PaneCount() const { return m_panes.size(); }  // tests only
  unsigned PaneId(int index) const { return m_panes.at(index).id; }
  unsigned PaneStyle(int index) const { return m_panes.at(index).style; }  // tests only
  QRect PaneRect(int index) const;  // in bar coordinates
  QString PaneText(int index) const;

  static constexpr int kGripSize = 15;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  struct Pane {
    unsigned id = 0;
    unsigned style = 0;
    QLabel* label = nullptr;
  };

  void PaintGrip(class QPainter& painter) const;
  QRect GripRect() const;

  QVector<Pane> m_panes;
  int m_nStyle = 0x8001;
  bool m_bTintedBorders = false;
};
