import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { Document, NodeIO } from '@gltf-transform/core';
import { GLTFLoader, type GLTF } from 'three/addons/loaders/GLTFLoader.js';
import { collectMorphMeshes } from '../src/morph_animator';
import { VISEME_TARGETS } from '../src/visemes';
import { interviewerModelBytes } from './interviewer_model';

const SERVED = fileURLToPath(new URL('../../../public/assets/ai-interviewer.glb', import.meta.url));

/** Reads a glTF binary with three.js's own loader, which shares nothing with the writer. */
function load(bytes: Uint8Array): Promise<GLTF> {
  const buffer = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength) as ArrayBuffer;
  return new Promise((resolve, reject) => new GLTFLoader().parse(buffer, '', resolve, reject));
}

describe('the interviewer model', () => {
  it('served with the client is what the generator builds', async () => {
    expect(Buffer.from(await interviewerModelBytes()).equals(readFileSync(SERVED))).toBe(true);
  });

  it('has every viseme, the jaw and both blinks, and the idle clip', async () => {
    const gltf = await load(new Uint8Array(readFileSync(SERVED)));
    const meshes = collectMorphMeshes(gltf.scene);
    const targetsOf = (name: string) => Object.keys(meshes.find((m) => m.name === name)?.morphTargetDictionary ?? {}).sort();
    const mouth = [...VISEME_TARGETS, 'jawOpen'].sort();
    for (const part of ['Head', 'Teeth', 'Tongue', 'Lips']) expect(targetsOf(part)).toEqual(mouth);
    expect(targetsOf('Eyelids')).toEqual(['eyeBlinkLeft', 'eyeBlinkRight']);

    const idle = gltf.animations.find((clip) => clip.name === 'avaturn_animation');
    expect(idle?.duration).toBeCloseTo(6);
    expect(idle?.tracks.map((t) => t.name).sort()).toEqual(['Body.scale', 'HeadPivot.quaternion']);
  });

  it('opens the mouth for "aa" and closes the eyes for a blink', async () => {
    const gltf = await load(new Uint8Array(readFileSync(SERVED)));
    const meshes = collectMorphMeshes(gltf.scene) as unknown as Array<{ name: string; morphTargetDictionary: Record<string, number>; geometry: import('three').BufferGeometry }>;
    const extent = (name: string, target: string) => {
      const mesh = meshes.find((m) => m.name === name)!;
      const moved = mesh.geometry.morphAttributes.position![mesh.morphTargetDictionary[target]!]!;
      let most = 0;
      for (let i = 0; i < moved.count; i += 1) most = Math.max(most, Math.hypot(moved.getX(i), moved.getY(i), moved.getZ(i)));
      return most;
    };
    expect(extent('Lips', 'viseme_sil')).toBe(0);
    expect(extent('Lips', 'viseme_aa')).toBeGreaterThan(0.01);
    expect(extent('Head', 'jawOpen')).toBeGreaterThan(0.005);
    expect(extent('Eyelids', 'eyeBlinkLeft')).toBeGreaterThan(0.01);
  });

  it('a model without morph targets yields no meshes to animate', async () => {
    const doc = new Document();
    const buffer = doc.createBuffer();
    const position = doc.createAccessor().setType('VEC3').setArray(new Float32Array([0, 0, 0, 1, 0, 0, 0, 1, 0])).setBuffer(buffer);
    const mesh = doc.createMesh('Plain').addPrimitive(doc.createPrimitive().setAttribute('POSITION', position));
    doc.createScene().addChild(doc.createNode('Plain').setMesh(mesh));
    const gltf = await load(await new NodeIO().writeBinary(doc));
    expect(collectMorphMeshes(gltf.scene)).toEqual([]);
  });
});
