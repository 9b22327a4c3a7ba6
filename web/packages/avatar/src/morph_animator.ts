import { EYE_BLINK_LEFT, EYE_BLINK_RIGHT, type Weights } from './visemes';

const BLINK_TARGETS = [EYE_BLINK_LEFT, EYE_BLINK_RIGHT] as const;

/** What the animator needs of a mesh: three.js meshes with morph targets have both. */
export interface MorphMesh {
  name: string;
  morphTargetDictionary?: Record<string, number>;
  morphTargetInfluences?: number[];
}

/**
 * Moves the model's morph targets each frame: the mouth a quarter of the way to the lip-sync
 * weights, and the eyelids through a blink every two to six seconds.
 */
export class MorphAnimator {
  private elapsed = 0;
  private blink = 0;
  private nextBlink: number;

  constructor(private readonly random: () => number = Math.random) {
    this.nextBlink = 2 + random() * 4;
  }

  /** The eyelids' closure, 0 (open) to 1 (closed). */
  get blinkLevel(): number {
    return this.blink;
  }

  step(dt: number, weights: Readonly<Weights>, meshes: readonly MorphMesh[]): void {
    this.elapsed += dt;
    if (this.elapsed >= this.nextBlink) {
      this.blink = 1;
      this.nextBlink = this.elapsed + 2 + this.random() * 4;
    } else if (this.blink > 0) {
      this.blink = Math.max(0, this.blink - 8 * dt);
    }
    for (const mesh of meshes) {
      const dictionary = mesh.morphTargetDictionary;
      const influences = mesh.morphTargetInfluences;
      if (!dictionary || !influences) continue;
      for (const name in weights) {
        const index = dictionary[name];
        if (index !== undefined) influences[index]! += (weights[name]! - influences[index]!) * 0.25;
      }
      for (const name of BLINK_TARGETS) {
        const index = dictionary[name];
        if (index !== undefined) influences[index]! += (this.blink - influences[index]!) * 0.4;
      }
    }
  }
}

/** Every mesh under `root` that has morph targets. */
export function collectMorphMeshes<T extends MorphMesh & { traverse: (visit: (o: unknown) => void) => void }>(root: T): MorphMesh[] {
  const found: MorphMesh[] = [];
  root.traverse((o) => {
    const mesh = o as MorphMesh & { isMesh?: boolean };
    if (mesh.isMesh && mesh.morphTargetInfluences && mesh.morphTargetInfluences.length > 0 && mesh.morphTargetDictionary) found.push(mesh);
  });
  return found;
}
