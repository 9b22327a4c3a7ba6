import { blurTrack, type BlurDeps } from './blurred_track';

type FakeTrack = MediaStreamTrack & { readyState: MediaStreamTrackState };
const fakeTrack = () => {
  const t = { readyState: 'live' as MediaStreamTrackState, stop: vi.fn(() => void (t.readyState = 'ended')) };
  return t as unknown as FakeTrack;
};

function rig(size = { width: 320, height: 240 }) {
  const camera = fakeTrack();
  const out = fakeTrack();
  const draws: string[] = [];
  const surface = { width: 640, height: 480, track: out, draw: (_s: CanvasImageSource, filter: string) => void draws.push(filter) };
  let tick: (() => void) | null = null;
  const player = { stops: 0 };
  const deps: BlurDeps = {
    play: () => ({ source: {} as CanvasImageSource, size: () => size, stop: () => void (player.stops += 1) }),
    makeSurface: () => surface,
    every: (_ms, run) => {
      tick = run;
      return () => void (tick = null);
    },
  };
  const blurred = blurTrack(camera, deps);
  return { camera, out, draws, surface, player, blurred, tick: () => tick?.(), looping: () => tick !== null };
}

it('draws every frame of the camera blurred, at the camera picture size, into the track it answers', () => {
  const r = rig();
  expect(r.blurred.track).toBe(r.out);
  r.tick();
  r.tick();
  expect(r.draws).toEqual(['blur(10px)', 'blur(10px)']);
  expect([r.surface.width, r.surface.height]).toEqual([320, 240]);
});

it('draws nothing until the camera has a picture', () => {
  const r = rig({ width: 0, height: 0 });
  r.tick();
  expect(r.draws).toEqual([]);
  expect(r.looping()).toBe(true);
});

it.each([
  ['the effect is switched off: the blurred track ends, the camera stays', (r: ReturnType<typeof rig>) => r.blurred.dispose(), 'live'],
  ['the camera ends: the blurred track ends with it', (r: ReturnType<typeof rig>) => r.camera.stop(), 'ended'],
  ['the call stops the blurred track it took: the camera is stopped too', (r: ReturnType<typeof rig>) => r.out.stop(), 'ended'],
])('stops drawing when %s', (_case, act, cameraState) => {
  const r = rig();
  act(r);
  r.tick();
  expect(r.looping()).toBe(false);
  expect(r.draws).toEqual([]);
  expect(r.out.readyState).toBe('ended');
  expect(r.camera.readyState).toBe(cameraState);
  expect(r.player.stops).toBe(1);
  r.blurred.dispose();
  expect(r.player.stops).toBe(1);
});
