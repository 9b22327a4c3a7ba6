import type { PersonalTodo } from '../types';
import { dueTodayCount, focusLabel, hrTaskIcon, openTodosByDue, todosForFocus } from './todos';

const t = (id: string, dueDate: string | null, completedAt: string | null = null): PersonalTodo => ({ id, title: id, dueDate, completedAt });
const today = '2026-12-16';

describe('personal to-dos', () => {
  const list = [t('none', null), t('late', '2026-12-10'), t('done', '2026-12-01', '2026-12-02'), t('soon', '2026-12-20'), t('now', today)];

  it('lists open ones by due date, undated last', () => expect(openTodosByDue(list, 5).map((x) => x.id)).toEqual(['late', 'now', 'soon', 'none']));
  it('keeps to the limit', () => expect(openTodosByDue(list, 2).map((x) => x.id)).toEqual(['late', 'now']));
  it('focus puts completed ones after the open ones', () =>
    expect(todosForFocus(list, 5).map((x) => x.id)).toEqual(['late', 'now', 'soon', 'none', 'done']));
  it('counts what is due today or before', () => expect(dueTodayCount(list, today)).toBe(2));

  it.each<[PersonalTodo, string]>([
    [t('a', '2026-12-01', '2026-12-02'), 'Done'],
    [t('a', '2026-12-10'), 'Overdue'],
    [t('a', today), 'Today'],
    [t('a', null), '—'],
    [t('a', '2026-12-24'), '24 Dec'],
  ])('labels %j as %s', (todo, want) => expect(focusLabel(todo, today)).toBe(want));

  it.each([
    ['Run December payroll', 'payroll'],
    ['Finish performance notes', 'review'],
    ['Update leave policy', 'policy'],
    ['Send pulse survey', 'survey'],
    ['Call the landlord', 'task'],
  ])('%s gets the %s icon', (title, want) => expect(hrTaskIcon(title)).toBe(want));
});
