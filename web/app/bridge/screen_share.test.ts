// @vitest-environment jsdom
import { installFakeClock, installFakeShell, removeFakeShell } from '../testing';
import {
  createScreenFrameStream,
  resetScreenShare,
  screenShareUsers,
  startScreenShare,
  stopScreenShare,
  type FrameSurface,
} from './screen_share';

afterEach(() => {
  removeFakeShell();
  resetScreenShare();
});

describe('reference-counted capture', () => {
  it('two starts and one stop keep capturing; the second stop ends it; a third does nothing', async () => {
    const shell = installFakeShell();
    await startScreenShare();
    await startScreenShare();
    await stopScreenShare();
    expect(shell.commands()).toEqual(['start-screen-share']);
    await stopScreenShare();
    await stopScreenShare();
    expect(shell.commands()).toEqual(['start-screen-share', 'stop-screen-share']);
    expect(screenShareUsers()).toBe(0);
  });

  it('a start that fails reaches the caller and leaves the count unchanged', async () => {
    installFakeShell(() => Promise.reject('No display to capture'));
    await expect(startScreenShare()).rejects.toBe('No display to capture');
    expect(screenShareUsers()).toBe(0);
  });

  it('a stop that fails is ignored', async () => {
    installFakeShell((command) => (command === 'stop-screen-share' ? Promise.reject('gone') : null));
    await startScreenShare();
    await expect(stopScreenShare()).resolves.toBeUndefined();
    expect(screenShareUsers()).toBe(0);
  });
});

function fakeSurface() {
  const drawn: unknown[] = [];
  const surface: FrameSurface & { drawn: unknown[] } = {
    width: 1280,
    height: 720,
    drawn,
    draw: (image) => void drawn.push(image),
    capture: () => ({ id: 'stream' }) as unknown as MediaStream,
  };
  return surface;
}

const frame = (w: number, h: number) => `data:image/jpeg;base64,${btoa(`${w}x${h}`)}`;
const decode = async (src: string) => {
  const text = atob(src.split(',')[1]!);
  if (text === 'bad') throw new Error('corrupt');
  const [width, height] = text.split('x').map(Number);
  return { width: width!, height: height! } as unknown as HTMLImageElement;
};

describe('the frame stream', () => {
  it('outside the shell there is none', async () => {
    await expect(createScreenFrameStream()).resolves.toBeNull();
  });

  it('resizes the surface to a 1920 × 1080 frame and skips frames that do not decode', async () => {
    installFakeClock();
    const shell = installFakeShell();
    const surface = fakeSurface();
    const stream = await createScreenFrameStream(15, { surface, load: decode });
    shell.emit('screen-frame', `data:image/jpeg;base64,${btoa('bad')}`);
    shell.emit('screen-frame', frame(1920, 1080));
    await vi.waitFor(() => expect(surface.drawn).toHaveLength(1));
    expect([surface.width, surface.height]).toEqual([1920, 1080]);
    stream!.stop();
    expect(shell.listenerCount('screen-frame')).toBe(0);
    expect(shell.commands()).toEqual(['start-screen-share', 'stop-screen-share']);
  });

  it('the watchdog restarts a stalled capture once, and again only after another 2.5 s without frames', async () => {
    const time = installFakeClock(0);
    const shell = installFakeShell();
    const stream = await createScreenFrameStream(15, { surface: fakeSurface(), load: decode });
    const tick = (ms: number) => {
      time.clock.time += ms;
      time.fireTimer();
    };
    tick(2000); // 2 s without frames: still fine
    tick(1000); // 3 s: restart
    tick(2000); // 2 s since the restart: nothing
    tick(1000); // 3 s since the restart: restart again
    shell.emit('screen-frame', frame(1280, 720));
    tick(2000); // a frame 2 s ago: nothing
    expect(shell.commands()).toEqual(['start-screen-share', 'start-screen-share', 'start-screen-share']);
    stream!.stop();
    expect(time.liveTimers()).toHaveLength(0);
  });
});
