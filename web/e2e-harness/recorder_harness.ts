// The meeting recorder on its own, for scripts/recorder-memory-bench.mjs: a 1280 × 720 "screen"
// drawn on a canvas at 30 frames a second (moving shapes and a clock, so the encoder has work to
// do) and a tone as the call's sound, recorded by the call room's own recorder.
import { MeetingRecorder } from '../calls/room/meeting_recorder';

const canvas = document.getElementById('screen') as HTMLCanvasElement;
const context = canvas.getContext('2d')!;
const started = performance.now();
setInterval(() => {
  const t = (performance.now() - started) / 1000;
  context.fillStyle = `hsl(${(t * 20) % 360} 40% 20%)`;
  context.fillRect(0, 0, canvas.width, canvas.height);
  for (let i = 0; i < 24; i++) {
    context.fillStyle = `hsl(${(i * 15 + t * 40) % 360} 70% 55%)`;
    context.fillRect((i * 53 + t * 120 * (1 + (i % 3))) % canvas.width, (i * 29 + t * 60) % canvas.height, 90, 60);
  }
  context.fillStyle = '#fff';
  context.font = '48px sans-serif';
  context.fillText(t.toFixed(2), 40, 80);
}, 1000 / 30);

const audio = new AudioContext();
const tone = audio.createOscillator();
const toneOut = audio.createMediaStreamDestination();
tone.connect(toneOut);
tone.start();

let bytes = 0;
let pieces = 0;
const recorder = new MeetingRecorder(
  { meetingId: 'bench' },
  {
    getDisplayMedia: async () => canvas.captureStream(30),
    inShell: () => false,
    makeRecorder: (stream, type) => {
      const made = type ? new MediaRecorder(stream, { mimeType: type }) : new MediaRecorder(stream);
      made.addEventListener('dataavailable', (event) => {
        bytes += event.data.size;
        pieces += 1;
      });
      return made;
    },
    upload: async (file) => ({ id: 'bench', name: file.name, size: file.size }) as never,
  },
);

declare global {
  interface Window {
    recorderBench: { start(): Promise<void>; stop(): Promise<number>; recorded(): { bytes: number; pieces: number } };
  }
}

window.recorderBench = {
  start: async () => {
    await audio.resume();
    await recorder.start();
    recorder.updateAudioStreams([toneOut.stream]);
  },
  stop: async () => {
    const record = (await recorder.stop()) as unknown as { size: number } | null;
    return record?.size ?? 0;
  },
  recorded: () => ({ bytes, pieces }),
};
