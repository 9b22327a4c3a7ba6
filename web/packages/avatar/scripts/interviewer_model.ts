/**
 * The interviewer's 3-D model, built from plain shapes: a stylised head and shoulders whose mouth
 * (lips, cavity, teeth, tongue, chin) carries one morph target per viseme plus `jawOpen`, whose
 * eyelids carry `eyeBlinkLeft` and `eyeBlinkRight`, and one looping idle clip. The figure is in
 * metres, facing +z, standing on y = 0 (only the upper body exists).
 *
 * `npm run build:model -w web/packages/avatar` writes it to web/public/assets/ai-interviewer.glb.
 */
import { Document, NodeIO, type Mesh, type Node } from '@gltf-transform/core';

export const IDLE_CLIP = 'avaturn_animation';
const VISEMES = ['sil', 'PP', 'FF', 'TH', 'DD', 'kk', 'CH', 'SS', 'nn', 'RR', 'aa', 'E', 'I', 'O', 'U'] as const;
export const MOUTH_TARGETS: readonly string[] = [...VISEMES.map((v) => `viseme_${v}`), 'jawOpen'];
export const BLINK_TARGETS: readonly string[] = ['eyeBlinkLeft', 'eyeBlinkRight'];

/** How a mouth shape moves the parts: opening, widening, rounding (pursed lips), the tongue. */
interface MouthShape {
  open: number;
  wide: number;
  round: number;
  tongueUp: number;
  tongueForward: number;
}

const shape = (open: number, wide = 0, round = 0, tongueUp = 0, tongueForward = 0): MouthShape => ({ open, wide, round, tongueUp, tongueForward });

const MOUTH_SHAPES: Readonly<Record<string, MouthShape>> = {
  viseme_sil: shape(0),
  viseme_PP: shape(0, 0.05),
  viseme_FF: shape(0.15, 0.15),
  viseme_TH: shape(0.22, 0.1, 0, 0.2, 1),
  viseme_DD: shape(0.25, 0.15, 0, 0.7),
  viseme_kk: shape(0.35, 0.1),
  viseme_CH: shape(0.3, 0, 0.5),
  viseme_SS: shape(0.15, 0.5),
  viseme_nn: shape(0.2, 0.1, 0, 0.9),
  viseme_RR: shape(0.3, 0, 0.35),
  viseme_aa: shape(1, 0.2),
  viseme_E: shape(0.5, 0.6),
  viseme_I: shape(0.35, 0.8),
  viseme_O: shape(0.7, 0, 0.8),
  viseme_U: shape(0.3, 0, 1),
  jawOpen: shape(0.9),
};

type Vec3 = [number, number, number];

interface Geometry {
  positions: number[];
  normals: number[];
  indices: number[];
}

/** Where the head's parts sit, relative to the neck pivot. */
const PIVOT: Vec3 = [0, 1.5, 0];
const HEAD_CENTRE: Vec3 = [0, 0.13, 0];
const HEAD_RADII: Vec3 = [0.08, 0.11, 0.095];
const MOUTH: Vec3 = [0, HEAD_CENTRE[1] - 0.045, 0.095];
const EYE_RADIUS = 0.012;
const EYES: Record<'left' | 'right', Vec3> = {
  // The figure's own left is at +x: it faces +z.
  left: [0.032, HEAD_CENTRE[1] + 0.02, 0.077],
  right: [-0.032, HEAD_CENTRE[1] + 0.02, 0.077],
};

/** An ellipsoid (or a band of one between two polar angles, measured from +y). */
function ellipsoid(centre: Vec3, radii: Vec3, segments = 24, rings = 16, polarFrom = 0, polarTo = Math.PI): Geometry {
  const g: Geometry = { positions: [], normals: [], indices: [] };
  for (let j = 0; j <= rings; j += 1) {
    const phi = polarFrom + ((polarTo - polarFrom) * j) / rings;
    for (let i = 0; i <= segments; i += 1) {
      const theta = (2 * Math.PI * i) / segments;
      const ux = Math.sin(phi) * Math.sin(theta);
      const uy = Math.cos(phi);
      const uz = Math.sin(phi) * Math.cos(theta);
      g.positions.push(centre[0] + radii[0] * ux, centre[1] + radii[1] * uy, centre[2] + radii[2] * uz);
      const n: Vec3 = [ux / radii[0], uy / radii[1], uz / radii[2]];
      const len = Math.hypot(...n) || 1;
      g.normals.push(n[0] / len, n[1] / len, n[2] / len);
    }
  }
  gridIndices(g, segments, rings);
  return g;
}

function gridIndices(g: Geometry, segments: number, rings: number): void {
  const row = segments + 1;
  for (let j = 0; j < rings; j += 1) {
    for (let i = 0; i < segments; i += 1) {
      const a = j * row + i;
      const b = a + row;
      g.indices.push(a, b, a + 1, a + 1, b, b + 1);
    }
  }
}

function cylinder(centre: Vec3, radius: number, height: number, segments = 24): Geometry {
  const g: Geometry = { positions: [], normals: [], indices: [] };
  for (let j = 0; j <= 1; j += 1) {
    for (let i = 0; i <= segments; i += 1) {
      const theta = (2 * Math.PI * i) / segments;
      g.positions.push(centre[0] + radius * Math.sin(theta), centre[1] + height * (0.5 - j), centre[2] + radius * Math.cos(theta));
      g.normals.push(Math.sin(theta), 0, Math.cos(theta));
    }
  }
  gridIndices(g, segments, 1);
  return g;
}

function box(centre: Vec3, size: Vec3): Geometry {
  const g: Geometry = { positions: [], normals: [], indices: [] };
  const faces: Array<[Vec3, Vec3, Vec3]> = [
    [[1, 0, 0], [0, 1, 0], [0, 0, 1]], [[-1, 0, 0], [0, 0, 1], [0, 1, 0]],
    [[0, 1, 0], [0, 0, 1], [1, 0, 0]], [[0, -1, 0], [1, 0, 0], [0, 0, 1]],
    [[0, 0, 1], [1, 0, 0], [0, 1, 0]], [[0, 0, -1], [0, 1, 0], [1, 0, 0]],
  ];
  for (const [n, u, v] of faces) {
    const base = g.positions.length / 3;
    for (const [su, sv] of [[-1, -1], [1, -1], [1, 1], [-1, 1]] as const) {
      for (let k = 0; k < 3; k += 1) g.positions.push(centre[k]! + (size[k]! / 2) * (n[k]! + su * u[k]! + sv * v[k]!));
      g.normals.push(...n);
    }
    g.indices.push(base, base + 1, base + 2, base, base + 2, base + 3);
  }
  return g;
}

// ---- The mouth: each part is a function of the shape, so a target is the difference from rest ----

const LIP_TUBE = 0.0048;
const TORUS_SEGMENTS = 32;
const TORUS_SIDES = 10;

/** Half-width, upper and lower half-heights and forward push of the lips' ring for a shape. */
function lipRing(s: MouthShape) {
  return {
    halfWidth: 0.023 * (1 + 0.3 * s.wide - 0.35 * s.round),
    up: 0.0035 + 0.005 * s.open + 0.002 * s.round,
    down: 0.0035 + 0.012 * s.open + 0.002 * s.round,
    forward: 0.006 * s.round,
  };
}

function lips(s: MouthShape): Geometry {
  const ring = lipRing(s);
  const g: Geometry = { positions: [], normals: [], indices: [] };
  for (let j = 0; j <= TORUS_SIDES; j += 1) {
    const v = (2 * Math.PI * j) / TORUS_SIDES;
    for (let i = 0; i <= TORUS_SEGMENTS; i += 1) {
      const u = (2 * Math.PI * i) / TORUS_SEGMENTS;
      const half = Math.sin(u) >= 0 ? ring.up : ring.down;
      // The ring thins towards the corners, where the lips meet.
      const tube = LIP_TUBE * (0.45 + 0.55 * Math.abs(Math.sin(u)));
      const cx = ring.halfWidth * Math.cos(u);
      const cy = half * Math.sin(u);
      const out: Vec3 = [Math.cos(u), Math.sin(u), 0];
      const n: Vec3 = [out[0] * Math.cos(v), out[1] * Math.cos(v), Math.sin(v)];
      g.positions.push(MOUTH[0] + cx + tube * n[0], MOUTH[1] + cy + tube * n[1], MOUTH[2] + ring.forward + tube * n[2] * 0.8);
      g.normals.push(...n);
    }
  }
  gridIndices(g, TORUS_SEGMENTS, TORUS_SIDES);
  return g;
}

function mouthCavity(s: MouthShape): Geometry {
  const ring = lipRing(s);
  const g: Geometry = { positions: [MOUTH[0], MOUTH[1], MOUTH[2] - 0.002 + ring.forward], normals: [0, 0, 1], indices: [] };
  for (let i = 0; i <= TORUS_SEGMENTS; i += 1) {
    const u = (2 * Math.PI * i) / TORUS_SEGMENTS;
    const half = Math.sin(u) >= 0 ? ring.up : ring.down;
    g.positions.push(MOUTH[0] + ring.halfWidth * Math.cos(u), MOUTH[1] + half * Math.sin(u), MOUTH[2] - 0.001 + ring.forward);
    g.normals.push(0, 0, 1);
    if (i > 0) g.indices.push(0, i, i + 1);
  }
  return g;
}

function teeth(s: MouthShape): Geometry {
  const ring = lipRing(s);
  const upper = box([MOUTH[0], MOUTH[1] + ring.up - 0.003, MOUTH[2] - 0.0005 + ring.forward * 0.5], [0.028, 0.005, 0.003]);
  const lower = box([MOUTH[0], MOUTH[1] - ring.down + 0.004, MOUTH[2] - 0.001 + ring.forward * 0.5], [0.026, 0.004, 0.003]);
  return merge([upper, lower]);
}

function tongue(s: MouthShape): Geometry {
  const ring = lipRing(s);
  const y = MOUTH[1] - ring.down + 0.004 + 0.007 * s.tongueUp;
  return ellipsoid([MOUTH[0], y, MOUTH[2] - 0.006 + 0.007 * s.tongueForward], [0.014, 0.0035, 0.009], 16, 8);
}

/** The head's skin; opening the mouth lowers the chin. */
function head(s: MouthShape): Geometry {
  const g = ellipsoid(HEAD_CENTRE, HEAD_RADII, 32, 24);
  for (let k = 0; k < g.positions.length; k += 3) {
    const dy = g.positions[k + 1]! - HEAD_CENTRE[1];
    const z = g.positions[k + 2]!;
    if (dy < -0.055 && z > 0) {
      const weight = Math.min(1, (-dy - 0.055) / 0.03) * Math.min(1, z / 0.05);
      g.positions[k + 1]! -= 0.012 * s.open * weight;
    }
  }
  return g;
}

// ---- Eyelids: a cap over each eye that slides down to close it ----

const LID_OPEN = 0.36 * Math.PI;
const LID_CLOSED = 0.82 * Math.PI;

function eyelids(closed: { left: number; right: number }): Geometry {
  const lid = (side: 'left' | 'right') => {
    const reach = LID_OPEN + (LID_CLOSED - LID_OPEN) * closed[side];
    // Tilted forward a little, so the open lid rests over the top of the eyeball.
    return tiltX(ellipsoid([0, 0, 0], [EYE_RADIUS * 1.12, EYE_RADIUS * 1.12, EYE_RADIUS * 1.12], 20, 8, 0, reach), 0.35, EYES[side]);
  };
  return merge([lid('left'), lid('right')]);
}

function tiltX(g: Geometry, angle: number, offset: Vec3): Geometry {
  const c = Math.cos(angle);
  const s = Math.sin(angle);
  for (const list of [g.positions, g.normals]) {
    for (let k = 0; k < list.length; k += 3) {
      const y = list[k + 1]!;
      const z = list[k + 2]!;
      list[k + 1] = y * c - z * s;
      list[k + 2] = y * s + z * c;
    }
  }
  if (offset) for (let k = 0; k < g.positions.length; k += 3) for (let a = 0; a < 3; a += 1) g.positions[k + a]! += offset[a]!;
  return g;
}

function merge(parts: Geometry[]): Geometry {
  const g: Geometry = { positions: [], normals: [], indices: [] };
  for (const p of parts) {
    const base = g.positions.length / 3;
    g.positions.push(...p.positions);
    g.normals.push(...p.normals);
    g.indices.push(...p.indices.map((i) => i + base));
  }
  return g;
}

// ---- Assembling the document ----

/** sRGB colour to the linear factors glTF materials take. */
function linear(hex: string): [number, number, number, number] {
  const channel = (at: number) => {
    const c = parseInt(hex.slice(at, at + 2), 16) / 255;
    return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  };
  return [channel(1), channel(3), channel(5), 1];
}

export function buildInterviewerModel(): Document {
  const doc = new Document();
  const buffer = doc.createBuffer();
  const scene = doc.createScene('Interviewer');
  const materials = new Map<string, ReturnType<Document['createMaterial']>>();
  const material = (name: string, hex: string, roughness = 0.7, doubleSided = false) => {
    let m = materials.get(name);
    if (!m) {
      m = doc.createMaterial(name).setBaseColorFactor(linear(hex)).setMetallicFactor(0).setRoughnessFactor(roughness).setDoubleSided(doubleSided);
      materials.set(name, m);
    }
    return m;
  };
  const accessor = (array: Float32Array | Uint16Array, type: 'VEC3' | 'SCALAR', sparse = false) =>
    doc.createAccessor().setArray(array).setType(type).setBuffer(buffer).setSparse(sparse);

  const makeMesh = (name: string, rest: Geometry, mat: ReturnType<typeof material>, targets: Array<[string, Geometry]> = []): Mesh => {
    const prim = doc
      .createPrimitive()
      .setAttribute('POSITION', accessor(new Float32Array(rest.positions), 'VEC3'))
      .setAttribute('NORMAL', accessor(new Float32Array(rest.normals), 'VEC3'))
      .setIndices(accessor(new Uint16Array(rest.indices), 'SCALAR'))
      .setMaterial(mat);
    for (const [targetName, moved] of targets) {
      const delta = new Float32Array(rest.positions.length);
      let moving = 0;
      for (let k = 0; k < delta.length; k += 3) {
        for (let a = 0; a < 3; a += 1) delta[k + a] = Math.fround(moved.positions[k + a]! - rest.positions[k + a]!);
        if (delta[k] || delta[k + 1] || delta[k + 2]) moving += 1;
      }
      // Targets that move few vertices (the chin of the whole head) are stored sparse.
      const sparse = moving * 3 < delta.length / 3;
      prim.addTarget(doc.createPrimitiveTarget(targetName).setAttribute('POSITION', accessor(delta, 'VEC3', sparse)));
    }
    const mesh = doc.createMesh(name).addPrimitive(prim);
    if (targets.length) mesh.setWeights(targets.map(() => 0));
    return mesh;
  };
  const mouthTargets = (part: (s: MouthShape) => Geometry): Array<[string, Geometry]> =>
    MOUTH_TARGETS.map((name) => [name, part(MOUTH_SHAPES[name]!)]);
  const rest = MOUTH_SHAPES.viseme_sil!;

  const root = doc.createNode('Interviewer');
  scene.addChild(root);
  const body = doc.createNode('Body');
  const pivot = doc.createNode('HeadPivot').setTranslation(PIVOT);
  root.addChild(body).addChild(pivot);
  const attach = (parent: Node, mesh: Mesh) => parent.addChild(doc.createNode(mesh.getName()).setMesh(mesh));

  const skin = material('Skin', '#d9a78a', 0.65);
  attach(body, makeMesh('Torso', ellipsoid([0, 1.27, 0], [0.22, 0.2, 0.12], 32, 20), material('Jacket', '#27365f', 0.85)));
  attach(body, makeMesh('Collar', ellipsoid([0, 1.4, 0.01], [0.07, 0.045, 0.06], 24, 10), material('Shirt', '#e8ecf4', 0.8)));
  attach(body, makeMesh('Neck', cylinder([0, 1.47, 0], 0.042, 0.16), skin));

  attach(pivot, makeMesh('Head', head(rest), skin, mouthTargets(head)));
  const hairCap = ellipsoid([HEAD_CENTRE[0], HEAD_CENTRE[1] + 0.01, -0.004], [0.086, 0.112, 0.1], 40, 14, 0, 0.4 * Math.PI);
  const hairBack = ellipsoid([HEAD_CENTRE[0], HEAD_CENTRE[1] + 0.004, -0.03], [0.086, 0.112, 0.082], 40, 18, 0, 0.64 * Math.PI);
  attach(pivot, makeMesh('Hair', merge([hairCap, hairBack]), material('Hair', '#2a1d17', 0.9)));
  attach(pivot, makeMesh('Nose', ellipsoid([0, HEAD_CENTRE[1] - 0.012, 0.094], [0.011, 0.022, 0.014], 16, 10), skin));
  attach(pivot, makeMesh('Ears', merge([1, -1].map((x) => ellipsoid([x * 0.08, HEAD_CENTRE[1], -0.005], [0.012, 0.026, 0.016], 12, 8))), skin));
  attach(pivot, makeMesh('Brows', merge([1, -1].map((x) => ellipsoid([x * 0.033, HEAD_CENTRE[1] + 0.042, 0.087], [0.016, 0.003, 0.004], 12, 6))), material('Hair', '#2a1d17')));
  attach(pivot, makeMesh('Eyes', merge([EYES.left, EYES.right].map((c) => ellipsoid(c, [EYE_RADIUS, EYE_RADIUS, EYE_RADIUS], 20, 12))), material('EyeWhite', '#f4f1ec', 0.35)));
  attach(pivot, makeMesh('Irises', merge([EYES.left, EYES.right].map((c) => ellipsoid([c[0], c[1], c[2] + 0.0082], [0.0058, 0.0058, 0.0045], 16, 8))), material('Iris', '#3b2a20', 0.3)));
  attach(
    pivot,
    makeMesh('Eyelids', eyelids({ left: 0, right: 0 }), material('Eyelid', '#cf9a7e', 0.7, true), [
      ['eyeBlinkLeft', eyelids({ left: 1, right: 0 })],
      ['eyeBlinkRight', eyelids({ left: 0, right: 1 })],
    ]),
  );
  attach(pivot, makeMesh('MouthCavity', mouthCavity(rest), material('MouthCavity', '#3a1016', 0.9, true), mouthTargets(mouthCavity)));
  attach(pivot, makeMesh('Teeth', teeth(rest), material('Teeth', '#f3efe6', 0.4), mouthTargets(teeth)));
  attach(pivot, makeMesh('Tongue', tongue(rest), material('Tongue', '#b4545c', 0.6), mouthTargets(tongue)));
  attach(pivot, makeMesh('Lips', lips(rest), material('Lips', '#b56a64', 0.55), mouthTargets(lips)));

  // The idle motion: a slow look around and breathing, six seconds, ending where it starts.
  const times = [0, 1.5, 3, 4.5, 6];
  const yaw = [0, 0.06, 0, -0.05, 0];
  const pitch = [0, -0.02, 0.025, -0.01, 0];
  const rotations = times.flatMap((_, i) => quaternion(pitch[i]!, yaw[i]!));
  const breath = times.flatMap((_, i) => [1, 1 + 0.012 * Math.sin((Math.PI * 2 * i) / 4) ** 2, 1]);
  const input = accessor(new Float32Array(times), 'SCALAR');
  const look = doc.createAnimationSampler().setInput(input).setOutput(doc.createAccessor().setArray(new Float32Array(rotations)).setType('VEC4').setBuffer(buffer)).setInterpolation('LINEAR');
  const breathe = doc.createAnimationSampler().setInput(input).setOutput(accessor(new Float32Array(breath), 'VEC3')).setInterpolation('LINEAR');
  doc
    .createAnimation(IDLE_CLIP)
    .addSampler(look)
    .addSampler(breathe)
    .addChannel(doc.createAnimationChannel().setTargetNode(pivot).setTargetPath('rotation').setSampler(look))
    .addChannel(doc.createAnimationChannel().setTargetNode(body).setTargetPath('scale').setSampler(breathe));
  return doc;
}

/** A rotation of `pitch` about x, then `yaw` about y, as [x, y, z, w]. */
function quaternion(pitch: number, yaw: number): number[] {
  const [sx, cx] = [Math.sin(pitch / 2), Math.cos(pitch / 2)];
  const [sy, cy] = [Math.sin(yaw / 2), Math.cos(yaw / 2)];
  return [sx * cy, cx * sy, -sx * sy, cx * cy];
}

export async function interviewerModelBytes(): Promise<Uint8Array> {
  return new NodeIO().writeBinary(buildInterviewerModel());
}
