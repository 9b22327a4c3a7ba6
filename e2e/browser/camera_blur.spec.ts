// The camera's blur effect in a plain browser reaches the other end of a call: Chromium's made-up
// camera is sent through a peer connection once as it is and once through the blurred copy the
// prejoin hands to the call, and the picture received the second time has lost its sharp edges.
import { fileURLToPath } from 'node:url';
import { build } from 'esbuild';
import { expect, test } from '@playwright/test';
import { FAKE_MEDIA_LAUNCH } from './call_steps';

test.use({ launchOptions: FAKE_MEDIA_LAUNCH });

const blurModule = fileURLToPath(new URL('../../web/calls/media/blurred_track.ts', import.meta.url));

test('a call receives the blurred picture when the blur effect is on', async ({ page }) => {
  const bundle = await build({ entryPoints: [blurModule], bundle: true, format: 'iife', globalName: 'CameraBlur', write: false, logLevel: 'silent' });
  // An empty page at a local address (a secure context, so the camera may be asked for), answered here.
  await page.route('http://localhost:9/blur', (route) => route.fulfill({ contentType: 'text/html', body: '<!doctype html><title>blur</title>' }));
  await page.goto('http://localhost:9/blur');
  await page.addScriptTag({ content: bundle.outputFiles[0]!.text });
  const sharpness = await page.evaluate(async () => {
    const { blurTrack } = (window as unknown as { CameraBlur: typeof import('../../web/calls/media/blurred_track') }).CameraBlur;
    // How many neighbouring pixels of the received picture differ sharply (an edge); blur leaves few.
    async function received(blur: boolean): Promise<number> {
      const camera = (await navigator.mediaDevices.getUserMedia({ video: { width: 640, height: 480 } })).getVideoTracks()[0]!;
      const sent = blur ? blurTrack(camera) : { track: camera, dispose: () => undefined };
      const a = new RTCPeerConnection();
      const b = new RTCPeerConnection();
      a.onicecandidate = (e) => void (e.candidate && b.addIceCandidate(e.candidate));
      b.onicecandidate = (e) => void (e.candidate && a.addIceCandidate(e.candidate));
      const arrived = new Promise<MediaStreamTrack>((resolve) => (b.ontrack = (e) => resolve(e.track)));
      a.addTrack(sent.track, new MediaStream([sent.track]));
      await a.setLocalDescription();
      await b.setRemoteDescription(a.localDescription!);
      await b.setLocalDescription();
      await a.setRemoteDescription(b.localDescription!);
      const video = document.createElement('video');
      video.muted = true;
      video.srcObject = new MediaStream([await arrived]);
      await video.play();
      await new Promise((r) => setTimeout(r, 2500));
      const canvas = document.createElement('canvas');
      canvas.width = video.videoWidth;
      canvas.height = video.videoHeight;
      const context = canvas.getContext('2d', { willReadFrequently: true })!;
      context.drawImage(video, 0, 0);
      const { data, width, height } = context.getImageData(0, 0, canvas.width, canvas.height);
      let sum = 0;
      for (let y = 0; y < height; y += 1)
        for (let x = 1; x < width; x += 1) {
          const i = (y * width + x) * 4;
          const step = Math.abs(data[i]! - data[i - 4]!) + Math.abs(data[i + 1]! - data[i - 3]!) + Math.abs(data[i + 2]! - data[i - 2]!);
          if (step > 60) sum += 1;
        }
      sent.dispose();
      camera.stop();
      a.close();
      b.close();
      return width > 0 ? sum : -1;
    }
    return { plain: await received(false), blurred: await received(true) };
  });
  expect(sharpness.plain).toBeGreaterThan(500);
  expect(sharpness.blurred).toBeGreaterThanOrEqual(0);
  expect(sharpness.blurred).toBeLessThan(sharpness.plain * 0.2);
});
