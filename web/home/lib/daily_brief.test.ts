import { briefPoints, hasBriefContent, readDailyBrief, sectionsFromRaw } from './daily_brief';

const failed = { sections: [{ title: 'Daily brief', items: ['Failed to load daily brief.'] }], model: 'none' };
const nothing = (model: string) => ({ sections: [{ title: 'Daily brief', items: ['No activity to summarize.'] }], model });

describe('reading a daily brief', () => {
  it.each<[string, unknown, unknown]>([
    ['no answer', undefined, failed],
    ['a text instead of an object', 'oops', failed],
    ['an array instead of an object', [], failed],
    ['plain sections', { sections: [{ title: ' Today ', items: [' a ', 'b'] }], model: 'm1' }, { sections: [{ title: 'Today', items: ['a', 'b'] }], model: 'm1' }],
    ['a single text item', { sections: [{ title: 'T', items: 'one' }] }, { sections: [{ title: 'T', items: ['one'] }], model: 'none' }],
    ['a missing title', { sections: [{ items: ['x'] }] }, { sections: [{ title: 'Brief', items: ['x'] }], model: 'none' }],
    ['only an empty "Brief" section', { sections: [{ title: 'Brief', items: [] }], model: 'm' }, nothing('m')],
    ['no sections at all', { sections: [], model: 'm' }, nothing('m')],
    [
      'a fenced json block with two sections',
      { raw: 'Here you go:\n```json\n{"sections":[{"title":"A","items":["1"]},{"title":"B","items":["2"]}]}\n```', model: 'm' },
      { sections: [{ title: 'A', items: ['1'] }, { title: 'B', items: ['2'] }], model: 'm' },
    ],
    [
      'a fence without the json tag',
      { raw: '```\n{"sections":[{"title":"A","items":"only"}]}\n```' },
      { sections: [{ title: 'A', items: ['only'] }], model: 'none' },
    ],
    [
      'prose before the object',
      { raw: 'Summary follows {"sections":[{"title":"C","items":["3"]}]}' },
      { sections: [{ title: 'C', items: ['3'] }], model: 'none' },
    ],
    [
      'raw that does not parse keeps the given sections',
      { raw: 'no json here', sections: [{ title: 'D', items: ['4'] }] },
      { sections: [{ title: 'D', items: ['4'] }], model: 'none' },
    ],
  ])('%s', (_name, answer, want) => expect(readDailyBrief(answer)).toEqual(want));

  it('takes the object that starts before the last "sections" when the first try fails', () => {
    expect(sectionsFromRaw('{"broken": {"sections":[{"title":"E","items":[]}]}')).toEqual([{ title: 'E', items: [] }]);
  });
});

describe('the points of the brief card', () => {
  const fallback = ['f1', 'f2'];
  it.each<[string, Parameters<typeof briefPoints>[0], string[]]>([
    ['no brief yet gives the fallback', null, fallback],
    ['placeholders in any case give the fallback', { sections: [{ title: 'x', items: ['FAILED to load it', 'No activity to summarize.'] }], model: 'none' }, fallback],
    ['items of every section, at most five', { sections: [{ title: 'a', items: ['1', '2', '3'] }, { title: 'b', items: ['4', '5', '6'] }], model: 'm' }, ['1', '2', '3', '4', '5']],
  ])('%s', (_name, brief, want) => expect(briefPoints(brief, fallback)).toEqual(want));

  it('a brief of only an empty "Brief" section shows the dashboard fallback', () => {
    expect(briefPoints(readDailyBrief({ sections: [{ title: 'Brief', items: [] }] }), fallback)).toEqual(fallback);
  });
});

it.each<[string, unknown, boolean]>([
  ['a failed answer', null, false],
  ['an empty brief', { sections: [] }, false],
  ['a brief with a real item', { sections: [{ title: 'A', items: ['x'] }] }, true],
])('%s has content: %s', (_name, answer, want) => expect(hasBriefContent(readDailyBrief(answer))).toBe(want));
