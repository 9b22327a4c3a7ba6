import { MorphAnimator, type MorphMesh } from './morph_animator';

const mesh = (names: string[]): MorphMesh => ({
  name: 'Head',
  morphTargetDictionary: Object.fromEntries(names.map((n, i) => [n, i])),
  morphTargetInfluences: names.map(() => 0),
});

describe('MorphAnimator', () => {
  it('moves each weight the mesh has a quarter of the way, and ignores names it lacks', () => {
    const head = mesh(['viseme_aa', 'jawOpen']);
    new MorphAnimator(() => 0.5).step(0.016, { viseme_aa: 1, jawOpen: 0.4, viseme_O: 1 }, [head]);
    expect(head.morphTargetInfluences).toEqual([0.25, 0.1]);
  });

  it('blinks every two to six seconds, closing and opening in about an eighth of a second', () => {
    const lids = mesh(['eyeBlinkLeft', 'eyeBlinkRight']);
    const animator = new MorphAnimator(() => 0); // first blink at 2 s, then every 2 s
    const dt = 1 / 60;
    let t = 0;
    const closedAt: number[] = [];
    for (let f = 0; f < 60 * 7; f += 1) {
      t += dt;
      animator.step(dt, {}, [lids]);
      if (animator.blinkLevel === 1) closedAt.push(Math.round(t * 10) / 10);
    }
    expect(closedAt).toEqual([2, 4, 6]);
    // The lids follow the blink 40% a frame.
    expect(lids.morphTargetInfluences![0]).toBe(lids.morphTargetInfluences![1]);
  });

  it('opens the eyes again within 0.125 s of a blink', () => {
    const animator = new MorphAnimator(() => 0);
    animator.step(2, {}, []);
    expect(animator.blinkLevel).toBe(1);
    for (let f = 0; f < 8; f += 1) animator.step(1 / 64, {}, []);
    expect(animator.blinkLevel).toBe(0);
  });
});
