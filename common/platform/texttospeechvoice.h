#pragma once

#include "common/platform/voice.h"

#include <QObject>
#include <QString>
#include <QTextToSpeech>
#include <QTimer>

#include <deque>
#include <memory>

namespace Quillon {

// A voice of Qt TextToSpeech. QTextToSpeech::say() drops whatever is being spoken, so the texts
// wait in a queue here and the next one is handed over when the engine is done with the last.
class TTextToSpeechVoice final : public QObject, public TVoice
{
    Q_OBJECT

public:
    explicit TTextToSpeechVoice(std::unique_ptr<QTextToSpeech> engine);
    ~TTextToSpeechVoice() override;

    void Speak(const QString& text) override;

Q_SIGNALS:
    void Spoken(const QString& text);
    void Failed(const QString& text, const QString& reason);

private:
    void SpeakNext();
    void EngineStateChanged(QTextToSpeech::State state);

    // Between the engine's Ready and the next text.
    static constexpr int SettleMs = 300;

    std::unique_ptr<QTextToSpeech> FEngine;
    QTimer FSettle;
    std::deque<QString> FPending;
    QString FCurrent;
    bool FBusy = false;    // FCurrent has been handed to the engine and is not finished
    bool FStarted = false; // the engine has begun speaking FCurrent
};

// Throws Error when the engine is missing, reports a problem at start (such as no audio
// output) or has no voice.
std::unique_ptr<TTextToSpeechVoice> CreateTextToSpeechVoice(const QString& engine);

class TTextToSpeechVoiceFactory final : public TVoiceFactory
{
public:
    // The speech engine Debian ships for Qt (qt6-speech-flite-plugin).
    static inline const QString DefaultEngine = QStringLiteral("flite");

    explicit TTextToSpeechVoiceFactory(QString engine = DefaultEngine) : FEngine(std::move(engine)) {}
    std::unique_ptr<TVoice> Create() override { return CreateTextToSpeechVoice(FEngine); }

private:
    QString FEngine;
};

} // namespace Quillon
