import { parseMessage } from './message_format';

describe('parseMessage', () => {
  it('reads text blocks around code blocks in order', () => {
    const blocks = parseMessage('# Plan\n- a\n```sh|run\nmake\n```\ndone');
    expect(blocks.map((b) => b.kind)).toEqual(['heading', 'list', 'code', 'paragraph']);
    expect(blocks[2]).toEqual({ kind: 'code', block: { language: 'sh', title: 'run', code: 'make' } });
  });

  it.each([
    ['fences and markers', '```a\n*b ~c `d [e\n'],
    ['list and quote lines with open markers', '- *a\n> ~~b\n# `c\n'],
    ['unclosed stars across lines', '*x\n'],
  ])('%s: doubling the message at most doubles the steps', (_name, unit) => {
    const steps = (bytes: number) => {
      const meter = { steps: 0 };
      parseMessage(unit.repeat(Math.ceil(bytes / unit.length)), meter);
      return meter.steps;
    };
    const small = steps(100_000);
    expect(steps(200_000) / small).toBeLessThan(2.1);
  });
});
