import type { PersonalTodo } from '../types';

const dueKey = (todo: PersonalTodo) => (todo.dueDate ? todo.dueDate.slice(0, 10) : '9999-99-99');
const byDue = (a: PersonalTodo, b: PersonalTodo) => dueKey(a).localeCompare(dueKey(b));

/** Open to-dos, earliest due date first, those without a date last. */
export function openTodosByDue(todos: readonly PersonalTodo[], limit: number): PersonalTodo[] {
  return todos.filter((t) => !t.completedAt).sort(byDue).slice(0, limit);
}

/** Open ones first, each group by due date. */
export function todosForFocus(todos: readonly PersonalTodo[], limit: number): PersonalTodo[] {
  const open = todos.filter((t) => !t.completedAt).sort(byDue);
  const done = todos.filter((t) => t.completedAt).sort(byDue);
  return [...open, ...done].slice(0, limit);
}

/** Open to-dos due today or before. */
export function dueTodayCount(todos: readonly PersonalTodo[], today: string): number {
  return todos.filter((t) => !t.completedAt && t.dueDate && t.dueDate.slice(0, 10) <= today).length;
}

/** The label of a to-do in "My Focus Today". */
export function focusLabel(todo: PersonalTodo, today: string): string {
  if (todo.completedAt) return 'Done';
  if (!todo.dueDate) return '—';
  const due = todo.dueDate.slice(0, 10);
  if (due < today) return 'Overdue';
  if (due === today) return 'Today';
  return new Date(`${due}T00:00:00`).toLocaleDateString('en-GB', { day: 'numeric', month: 'short' });
}

export type HrTaskIcon = 'payroll' | 'review' | 'policy' | 'survey' | 'task';

/** The icon of an HR to-do, from the words of its title. */
export function hrTaskIcon(title: string): HrTaskIcon {
  const t = title.toLowerCase();
  if (t.includes('payroll')) return 'payroll';
  if (t.includes('review') || t.includes('performance')) return 'review';
  if (t.includes('policy') || t.includes('document')) return 'policy';
  if (t.includes('survey') || t.includes('send')) return 'survey';
  return 'task';
}
