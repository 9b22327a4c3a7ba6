import { partBatches, partRange, uploadPercent } from './multipart_plan';

const MiB = 1024 * 1024;

describe('multipart arithmetic', () => {
  it.each([
    [1, 8 * MiB, 65 * MiB, { start: 0, end: 8 * MiB }],
    [9, 8 * MiB, 65 * MiB, { start: 64 * MiB, end: 65 * MiB }],
    [8, 8 * MiB, 64 * MiB, { start: 56 * MiB, end: 64 * MiB }],
    [2, 10, 15, { start: 10, end: 15 }],
  ])('part %i of size %i in a file of %i bytes covers %j', (n, size, total, want) =>
    expect(partRange(n, size, total)).toEqual(want),
  );

  it.each([
    [9, [[1, 9]]],
    [100, [[1, 100]]],
    [101, [[1, 100], [101, 101]]],
    [250, [[1, 100], [101, 200], [201, 250]]],
    [0, []],
  ])('%i parts are signed in batches %j', (count, want) =>
    expect(partBatches(count).map((batch) => [batch[0], batch[batch.length - 1]])).toEqual(want),
  );

  it('the batches hold every part once, in order', () => {
    expect(partBatches(250).flat()).toEqual(Array.from({ length: 250 }, (_, i) => i + 1));
  });

  it.each([
    [0, 100, 0],
    [50, 100, 50],
    [995, 1000, 99],
    [1000, 1000, 99],
    [0, 0, 99],
  ])('%i of %i bytes shows %i %%', (sent, total, want) => expect(uploadPercent(sent, total)).toBe(want));
});
