/**
 * Lip sync and model update per animation frame, on the generated model read by three.js: time a
 * frame and the heap after 10,000 frames. Usage: npm run bench -w web/packages/avatar
 */
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { performance } from 'node:perf_hooks';
import { GLTFLoader, type GLTF } from 'three/addons/loaders/GLTFLoader.js';
import { LipSync } from '../src/lip_sync';
import { MorphAnimator, collectMorphMeshes } from '../src/morph_animator';
import { speechBoundaries } from '../src/use_avatar_speech';

const bytes = readFileSync(fileURLToPath(new URL('../../../public/assets/ai-interviewer.glb', import.meta.url)));
const buffer = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength) as ArrayBuffer;
const gltf = await new Promise<GLTF>((resolve, reject) => new GLTFLoader().parse(buffer, '', resolve, reject));
const meshes = collectMorphMeshes(gltf.scene);

const text = 'Tell me about a time you disagreed with a decision on your team, and what you did about it.';
const input = { speaking: true, text, wordBoundaries: speechBoundaries(text, 6.2), audioLevel: 0.4 };
const sync = new LipSync();
const animator = new MorphAnimator();
const gc = (globalThis as { gc?: () => void }).gc;

function frames(count: number, from: number): number {
  const started = performance.now();
  for (let f = 0; f < count; f += 1) {
    const now = (from + f) * 16.7;
    // Speak for six seconds, rest for two, as a room does between questions.
    input.speaking = now % 8000 < 6000;
    input.audioLevel = input.speaking ? 0.3 + 0.3 * Math.sin(f / 7) : 0;
    animator.step(1 / 60, sync.step(now, input), meshes);
  }
  return performance.now() - started;
}

frames(2_000, 0); // warm up
gc?.();
const heapBefore = process.memoryUsage().heapUsed;
const total = frames(10_000, 2_000);
gc?.();
const heapAfter = process.memoryUsage().heapUsed;
console.log(`meshes: ${meshes.length}; 10,000 frames: ${total.toFixed(1)} ms, ${((total / 10_000) * 1000).toFixed(2)} µs a frame (goal < 500 µs)`);
console.log(`heap after minus before${gc ? '' : ' (run with --expose-gc for a settled figure)'}: ${((heapAfter - heapBefore) / 1024).toFixed(1)} KB`);
