/** Counts the characters the parser looks at, so tests can show the work grows linearly with the input. */
export interface StepMeter {
  steps: number;
}

/**
 * Finds the next position at or after `from` where `matches` holds, remembering its last answer.
 * The parser only ever asks with a `from` that does not move backwards, so every position of the
 * text is examined at most once per search kind: a run of openers that never close costs one scan
 * in total, not one scan each.
 */
export class ForwardSearch {
  private lastFrom = Number.POSITIVE_INFINITY;
  private lastFound = -1;

  constructor(
    private readonly length: number,
    private readonly matches: (i: number) => boolean,
    private readonly meter: StepMeter,
  ) {}

  /** The next matching position, or the text length when there is none. */
  next(from: number): number {
    if (from >= this.lastFrom && from <= this.lastFound) return this.lastFound;
    let i = from;
    while (i < this.length && !this.matches(i)) {
      this.meter.steps++;
      i++;
    }
    this.meter.steps++;
    this.lastFrom = from;
    this.lastFound = i;
    return i;
  }
}
