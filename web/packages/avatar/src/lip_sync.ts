import { REST_POSE, blendInto, characterPosition, speakingTarget, type Weights, type WordBoundary } from './visemes';

export interface LipSyncInput {
  speaking: boolean;
  text: string;
  wordBoundaries: readonly WordBoundary[];
  audioLevel: number;
}

/**
 * The mouth's weights from frame to frame. `step` is called once per animation frame with the
 * frame's clock (ms); it eases the weights towards the viseme being spoken, or back to rest, in
 * place, so a frame allocates nothing.
 */
export class LipSync {
  readonly weights: Weights = { ...REST_POSE };
  private readonly target: Weights = {};
  private startedAt = 0;
  private wasSpeaking = false;
  private spokenText = '';

  step(now: number, input: LipSyncInput): Weights {
    const { speaking, text } = input;
    if (speaking && (!this.wasSpeaking || text !== this.spokenText)) this.startedAt = now;
    this.wasSpeaking = speaking;
    this.spokenText = speaking ? text : '';
    if (!speaking || !text) return blendInto(this.weights, REST_POSE, 0.08);
    const position = characterPosition(text, input.wordBoundaries, now - this.startedAt);
    return blendInto(this.weights, speakingTarget(text, position, input.audioLevel, this.target), 0.25);
  }
}
