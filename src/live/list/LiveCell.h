#pragma once

#include "platform/ui/scroll/TableViewCell.h"

class Button;
class ImageView;
class Label;
struct LiveModel;

// One room of the live list: its cover with the state tag, then a white band with the title, the
// start time, the city and, for an upcoming room, the subscribe button.
class LiveCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr double kBandHeight = 59;
    // The list's background shows below the band.
    static constexpr double kGapHeight = 8;

    explicit LiveCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    // The cover's height on this screen, and a row's.
    static double coverHeight();
    static double rowHeight();

    void setData(const LiveModel& model);

    ImageView* imgView() const { return m_imgView; }
    ImageView* tagImgView() const { return m_tagImgView; }
    Label* tagLab() const { return m_tagLab; }
    Label* titleLab() const { return m_titleLab; }
    Label* dateLab() const { return m_dateLab; }
    Label* addressLab() const { return m_addressLab; }
    Button* rssBtn() const { return m_rssBtn; }

private:
    void setTag(const QString& picture, const QString& text);

    ImageView* m_imgView = nullptr;
    ImageView* m_tagImgView = nullptr;
    Label* m_tagLab = nullptr;
    Label* m_titleLab = nullptr;
    Label* m_dateLab = nullptr;
    Label* m_addressLab = nullptr;
    Button* m_rssBtn = nullptr;
};
