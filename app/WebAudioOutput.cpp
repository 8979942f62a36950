#include "app/WebAudioOutput.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include "app/SdlAudioOutput.h"

// The page's side: an AudioContext, the processor (its source made into a module here), and
// Module.twofoldSound with the counts the page and its test read: sent (frames posted), received
// and played (frames the worklet took in and played), dry (its blocks with nothing to play).
// clang-format off
EM_JS(int, twofold_sound_open, (int rate), {
    if (typeof AudioWorkletNode == "undefined" || typeof AudioContext == "undefined") return 0;
    var ctx;
    try { ctx = new AudioContext({ latencyHint: "interactive", sampleRate: rate }); } catch (e) {
        try { ctx = new AudioContext({ latencyHint: "interactive" }); } catch (e2) { return 0; }
    }
    if (!ctx.audioWorklet) { ctx.close(); return 0; }
    // The processor: a queue of posted blocks (interleaved stereo at the mixer's rate), played at
    // the context's rate (linear steps between frames when the two differ), silence while empty
    // or held; more than a second queued drops the oldest. It reports what it has played every
    // few blocks.
    var source = `
class TwofoldOutput extends AudioWorkletProcessor {
  constructor(options) {
    super();
    this.step = options.processorOptions.rate / sampleRate;
    this.most = options.processorOptions.rate;
    this.blocks = []; this.at = 0; this.queued = 0;
    this.phase = 0; this.l0 = 0; this.r0 = 0; this.l1 = 0; this.r1 = 0;
    this.received = 0; this.played = 0; this.dry = 0; this.held = false; this.count = 0;
    this.port.onmessage = (e) => {
      const d = e.data;
      if (d instanceof Float32Array) {
        this.blocks.push(d); this.queued += d.length / 2; this.received += d.length / 2;
        while (this.queued > this.most && this.blocks.length > 1) {
          const old = this.blocks.shift(); this.queued -= old.length / 2 - this.at; this.played += old.length / 2 - this.at; this.at = 0;
        }
      } else if (d && d.held !== undefined) this.held = d.held;
    };
  }
  next() {
    const b = this.blocks[0];
    if (!b) return false;
    this.l0 = this.l1; this.r0 = this.r1;
    this.l1 = b[this.at * 2]; this.r1 = b[this.at * 2 + 1];
    if (++this.at * 2 >= b.length) { this.blocks.shift(); this.at = 0; }
    this.queued--; this.played++;
    return true;
  }
  process(inputs, outputs) {
    const out = outputs[0], left = out[0], right = out[1] || out[0];
    let starved = false;
    for (let i = 0; i < left.length; ++i) {
      if (this.held) { left[i] = right[i] = 0; continue; }
      this.phase += this.step;
      while (this.phase >= 1 && !starved) {
        if (this.next()) this.phase -= 1;
        else { starved = true; this.phase = 0; }
      }
      if (starved) { left[i] = right[i] = 0; continue; }
      left[i] = this.l0 + (this.l1 - this.l0) * this.phase;
      right[i] = this.r0 + (this.r1 - this.r0) * this.phase;
    }
    if (starved && this.received > 0) this.dry++;
    if (++this.count % 4 === 0) this.port.postMessage({ played: this.played, received: this.received, dry: this.dry, time: currentTime });
    return true;
  }
}
registerProcessor("twofold-output", TwofoldOutput);`;
    var sound = { ctx: ctx, node: null, waiting: [], rate: rate, sent: 0, received: 0, played: 0, playedAt: 0, dry: 0, failed: false };
    Module.twofoldSound = sound;
    var url = URL.createObjectURL(new Blob([source], { type: "text/javascript" }));
    ctx.audioWorklet.addModule(url).then(function() {
        URL.revokeObjectURL(url);
        var node = new AudioWorkletNode(ctx, "twofold-output", { numberOfInputs: 0, numberOfOutputs: 1,
            outputChannelCount: [2], processorOptions: { rate: rate } });
        node.port.onmessage = function(e) {
            sound.played = e.data.played; sound.received = e.data.received; sound.dry = e.data.dry; sound.playedAt = e.data.time;
        };
        node.connect(ctx.destination);
        sound.node = node;
        for (var i = 0; i < sound.waiting.length; ++i) node.port.postMessage(sound.waiting[i], [sound.waiting[i].buffer]);
        sound.waiting = [];
    }).catch(function(e) {
        sound.failed = true;
        sound.waiting = [];
        console.error("twofold: no sound output", e);
    });
    return 1;
});

// Frames posted and not played yet: what the worklet last said it played, plus the time the
// context has run since (the worklet reports every few blocks).
EM_JS(int, twofold_sound_queued, (), {
    var s = Module.twofoldSound;
    if (!s || s.failed) return 0;
    var played = s.played;
    if (s.node && s.ctx.state == "running") played += Math.max(0, s.ctx.currentTime - s.playedAt) * s.rate;
    return Math.max(0, Math.min(s.sent - played, s.sent - s.played));
});

EM_JS(int, twofold_sound_dry, (), { return Module.twofoldSound ? Module.twofoldSound.dry : 0; });

EM_JS(void, twofold_sound_post, (const int16_t* samples, int frames), {
    var s = Module.twofoldSound;
    if (!s || s.failed) return;
    var block = new Float32Array(frames * 2);
    var from = samples >> 1;
    for (var i = 0; i < frames * 2; ++i) block[i] = HEAP16[from + i] / 32768;
    s.sent += frames;
    if (s.node) s.node.port.postMessage(block, [block.buffer]);
    else if (s.waiting.length < 120) s.waiting.push(block);  // until the processor is ready
});

EM_JS(void, twofold_sound_hold, (int held), {
    var s = Module.twofoldSound;
    if (s && s.node) s.node.port.postMessage({ held: !!held });
});

EM_JS(void, twofold_sound_close, (), {
    var s = Module.twofoldSound;
    if (!s) return;
    if (s.node) s.node.disconnect();
    s.ctx.close();
    Module.twofoldSound = undefined;
});
// clang-format on

namespace app {

std::unique_ptr<AudioDevice> WebAudioOutput::OpenDevice(int rate, std::string* error) {
    if (!twofold_sound_open(rate)) return SdlAudioOutput::OpenDevice(rate, error);
    return std::unique_ptr<AudioDevice>(new WebAudioOutput(rate));
}

WebAudioOutput::~WebAudioOutput() { twofold_sound_close(); }

int WebAudioOutput::Wanted() const { return lead_.Wanted(twofold_sound_queued()); }

void WebAudioOutput::Queue(const int16_t* samples, int frames) {
    if (frames <= 0) return;
    const int dry = twofold_sound_dry();
    lead_.Queued(frames, dry != dry_, uint64_t(emscripten_get_now()));
    dry_ = dry;
    twofold_sound_post(samples, frames);
}

void WebAudioOutput::SetPaused(bool paused) {
    twofold_sound_hold(paused ? 1 : 0);
    lead_.Resumed(uint64_t(emscripten_get_now()));
}

}  // namespace app

#endif  // __EMSCRIPTEN__
