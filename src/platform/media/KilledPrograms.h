#pragma once

#include <QObject>

class QProcess;

// The media programs killed and not yet reaped. A stream's end kills its program without waiting
// for it (a program busy with a hostile stream may not read a request); the process object waits
// here until the kernel reports the end, then goes. Whatever is still here as the holder goes (the
// application quitting) is reaped first: Qt would otherwise warn of a program destroyed while
// running, and wait for each on its own.
class KilledPrograms : public QObject
{
    Q_OBJECT
public:
    // A killed program ends at once unless the kernel holds it in a wait it cannot leave (a dead
    // disk): the quit is then not held longer than this for it, nor is it counted as ending.
    static constexpr int kReapMs = 2000;

    explicit KilledPrograms(QObject* parent = nullptr);
    ~KilledPrograms() override;

    // The application's holder, a child of the application object.
    static KilledPrograms* shared();

    // Kills `program` and keeps it until it is reaped.
    void take(QProcess* program);
    // The programs killed in the last kReapMs that have not ended yet: their memory is still theirs.
    int ending() const;

Q_SIGNALS:
    // A program killed here has ended.
    void programLeft();
};
