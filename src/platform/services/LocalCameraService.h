#pragma once

#include "platform/services/CameraService.h"

#include <QDateTime>
#include <optional>

// The camera on this machine: a test pattern. Each picture is colour bars under the time it was
// taken, with an "UP" mark at the top edge, stored turned a quarter as a phone held upright stores
// it (orientation Right), so that a screen which forgets to straighten its photo shows it on its
// side. MIRELO_CAMERA=none is a device without a camera. Tests script the camera's presence and
// the picture it takes.
class LocalCameraService : public CameraService
{
    Q_OBJECT
public:
    explicit LocalCameraService(QObject* parent = nullptr);

    bool isCameraAvailable() const override { return m_available; }
    OrientedImage takePicture() override;

    void setCameraAvailable(bool available) { m_available = available; }
    // The picture every shot returns from now on; std::nullopt brings the test pattern back.
    void setScriptedPicture(std::optional<OrientedImage> picture) { m_scripted = std::move(picture); }
    // Back to what the environment says, with the test pattern.
    void reset();

    // The test pattern taken at `time`, as stored (orientation Right); upright it is
    // kPatternWidth × kPatternHeight, its bars running from the left edge in kBarColors' order.
    static OrientedImage testPattern(const QDateTime& time);
    static constexpr int kPatternWidth = 1200;
    static constexpr int kPatternHeight = 900;
    static const QList<QColor>& barColors();

private:
    static bool availableFromEnvironment();

    bool m_available = true;
    std::optional<OrientedImage> m_scripted;
};
