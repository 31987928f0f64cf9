#include "common/platform/texttospeechvoice.h"

#include "common/core/error.h"

using namespace Qt::StringLiterals;

namespace Quillon {

TTextToSpeechVoice::TTextToSpeechVoice(std::unique_ptr<QTextToSpeech> engine) : FEngine(std::move(engine))
{
    connect(FEngine.get(), &QTextToSpeech::stateChanged, this, &TTextToSpeechVoice::EngineStateChanged);
    FSettle.setSingleShot(true);
    FSettle.setInterval(SettleMs);
    connect(&FSettle, &QTimer::timeout, this, &TTextToSpeechVoice::SpeakNext);
}

TTextToSpeechVoice::~TTextToSpeechVoice()
{
    // The engine announces its last state change while it is being destroyed; by then the queue
    // is gone.
    disconnect(FEngine.get(), nullptr, this, nullptr);
    // Its audio stream goes before the engine does, not under the sound server's thread.
    if (FBusy)
        FEngine->stop();
}

void TTextToSpeechVoice::Speak(const QString& text)
{
    // Nothing to say; for an empty text the engine would not even report that it is done.
    if (text.trimmed().isEmpty())
        return;
    FPending.push_back(text);
    if (!FBusy && !FSettle.isActive())
        SpeakNext();
}

void TTextToSpeechVoice::SpeakNext()
{
    if (FBusy || FPending.empty())
        return;
    FCurrent = FPending.front();
    FPending.pop_front();
    FBusy = true;
    FStarted = false;
    FEngine->say(FCurrent);
}

void TTextToSpeechVoice::EngineStateChanged(QTextToSpeech::State state)
{
    if (!FBusy)
        return;
    if (state == QTextToSpeech::Speaking) {
        FStarted = true;
        return;
    }
    const QString text = FCurrent;
    if (state == QTextToSpeech::Ready && FStarted) {
        FBusy = false;
        Q_EMIT Spoken(text);
    } else if (state == QTextToSpeech::Error) {
        FBusy = false;
        Q_EMIT Failed(text, FEngine->errorString());
    } else {
        return;
    }
    // Not from inside the engine's own signal, and not at once: the flite engine reports Ready when
    // its estimate of the speaking time has run out, while the sound server may still be playing
    // the end of the text from its own thread. A next text at once restarts the audio stream under
    // that thread (a crash inside the sound library after a burst of audio messages); the pause
    // lets the stream drain first.
    FSettle.start();
}

std::unique_ptr<TTextToSpeechVoice> CreateTextToSpeechVoice(const QString& engineName)
{
    if (!QTextToSpeech::availableEngines().contains(engineName))
        throw Error(u"The speech engine \"%1\" is not installed."_s.arg(engineName));
    auto engine = std::make_unique<QTextToSpeech>(engineName);
    // A missing audio output leaves the engine Ready but with an error text, and every later
    // say() fails: no voice then.
    if (engine->state() == QTextToSpeech::Error || !engine->errorString().isEmpty()) {
        throw Error(u"The speech engine \"%1\" cannot speak: %2"_s.arg(engineName, engine->errorString()));
    }
    if (engine->availableVoices().isEmpty())
        throw Error(u"The speech engine \"%1\" has no voice."_s.arg(engineName));
    return std::make_unique<TTextToSpeechVoice>(std::move(engine));
}

} // namespace Quillon
