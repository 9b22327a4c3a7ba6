import { expect, it } from 'vitest';
import { draftOf, emptyTask, templateBody, templateReady, type TemplateDraft } from './onboarding_templates';

const draft = (extra: Partial<TemplateDraft>): TemplateDraft => ({ name: 'Sales joiner', description: '', tasks: [], ...extra });

it.each<[string, TemplateDraft, boolean]>([
  ['a name without tasks', draft({}), true],
  ['a blank name', draft({ name: '  ' }), false],
  ['a task without a title', draft({ tasks: [{ ...emptyTask(), title: 'CRM access' }, { ...emptyTask(), title: ' ' }] }), false],
])('ready: %s', (_name, d, ready) => {
  expect(templateReady(d)).toBe(ready);
});

it('the body trims, leaves out empty fields, reads the due offset as a number and numbers the tasks in screen order', () => {
  const d = draft({
    name: '  Sales joiner ', description: '  ',
    tasks: [
      { title: ' CRM access ', category: 'IT', description: '', dueDaysOffset: '2' },
      { title: 'Shadow a call', category: ' ', description: ' Sit in on a demo ', dueDaysOffset: '' },
      { title: 'Quota talk', category: '', description: '', dueDaysOffset: 'soon' },
    ],
  });
  expect(templateBody(d)).toEqual({
    name: 'Sales joiner',
    tasks: [
      { title: 'CRM access', category: 'IT', dueDaysOffset: 2, sortOrder: 0 },
      { title: 'Shadow a call', description: 'Sit in on a demo', sortOrder: 1 },
      { title: 'Quota talk', sortOrder: 2 },
    ],
  });
});

it('a saved template opens with its tasks in their order', () => {
  const d = draftOf({ id: 't', name: 'Eng', description: null, tasks: [{ title: 'B', sortOrder: 1 }, { title: 'A', category: 'IT', dueDaysOffset: 0, sortOrder: 0 }] });
  expect(d).toEqual({ name: 'Eng', description: '', tasks: [{ title: 'A', category: 'IT', description: '', dueDaysOffset: '0' }, { title: 'B', category: '', description: '', dueDaysOffset: '' }] });
});
