import { useState } from 'react';
import { Button, Input, cn } from '@zentrova-one/ui';
import { CalendarClock, Check, ClipboardList, FileText, Send, Trash2, Wallet } from 'lucide-react';
import { useCreateTodo, useDeleteTodo, useTodos, useUpdateTodo } from '../queries';
import { localDay } from '../lib/greeting';
import { focusLabel, hrTaskIcon, openTodosByDue, todosForFocus, type HrTaskIcon } from '../lib/todos';
import type { PersonalTodo } from '../types';
import { DashCard, Quiet } from './dashboard_parts';
import { LinkButton } from './home_links';

export const TODO_TEXT = {
  myTodos: 'My Todos',
  addPlaceholder: 'Add a quick task…',
  markComplete: 'Mark complete',
  delete: 'Delete todo',
  noOpen: 'No open tasks. Great job!',
  viewAll: 'View All',
  hrTasks: 'Upcoming HR Tasks',
  hrNoOpen: 'No open tasks.',
  noDate: 'No date',
  focus: 'My Focus Today',
  focusEmpty: "No tasks yet — you're all caught up.",
  viewAllTasks: 'View All Tasks →',
} as const;

const shortDate = (date: string) => new Date(`${date.slice(0, 10)}T00:00:00`).toLocaleDateString('en-GB', { day: 'numeric', month: 'short' });

/** "My Todos" of the admin dashboard: add, complete and delete. */
export function MyTodosCard() {
  const todos = useTodos();
  const create = useCreateTodo();
  const update = useUpdateTodo();
  const remove = useDeleteTodo();
  const [title, setTitle] = useState('');
  const open = openTodosByDue(todos.data ?? [], 5);
  const add = () => {
    const text = title.trim();
    if (!text) return;
    create.mutate(text, { onSuccess: () => setTitle('') });
  };
  return (
    <DashCard title={TODO_TEXT.myTodos} testId="my-todos" actions={<LinkButton link={{ view: 'hr-dashboard' }}>{TODO_TEXT.viewAll}</LinkButton>}>
      <form
        onSubmit={(e) => {
          e.preventDefault();
          add();
        }}
      >
        <Input value={title} placeholder={TODO_TEXT.addPlaceholder} aria-label={TODO_TEXT.addPlaceholder} onChange={(e) => setTitle(e.target.value)} />
      </form>
      {open.length === 0 ? (
        <Quiet>{TODO_TEXT.noOpen}</Quiet>
      ) : (
        <ul className="flex flex-col gap-1">
          {open.map((todo) => (
            <li key={todo.id} className="flex items-center gap-2 text-sm">
              <button
                type="button"
                aria-label={TODO_TEXT.markComplete}
                title={TODO_TEXT.markComplete}
                onClick={() => update.mutate({ id: todo.id, completed: true })}
                className="flex size-4 shrink-0 cursor-pointer items-center justify-center rounded border border-border hover:border-primary"
              />
              <span className="min-w-0 flex-1 truncate text-text">{todo.title}</span>
              {todo.dueDate ? <span className="text-xs text-text-secondary">{shortDate(todo.dueDate)}</span> : null}
              <Button variant="ghost" size="icon" className="size-7" aria-label={TODO_TEXT.delete} title={TODO_TEXT.delete} onClick={() => remove.mutate(todo.id)}>
                <Trash2 aria-hidden="true" />
              </Button>
            </li>
          ))}
        </ul>
      )}
    </DashCard>
  );
}

const HR_ICONS: Record<HrTaskIcon, typeof Wallet> = { payroll: Wallet, review: ClipboardList, policy: FileText, survey: Send, task: CalendarClock };

/** The four open to-dos due first, with an icon from their title. */
export function HrTasksCard() {
  const todos = useTodos();
  const open = openTodosByDue(todos.data ?? [], 4);
  return (
    <DashCard title={TODO_TEXT.hrTasks} testId="hr-tasks">
      {open.length === 0 ? (
        <Quiet>{TODO_TEXT.hrNoOpen}</Quiet>
      ) : (
        <ul className="flex flex-col gap-2">
          {open.map((todo) => {
            const Icon = HR_ICONS[hrTaskIcon(todo.title)];
            return (
              <li key={todo.id} className="flex items-center gap-2 text-sm">
                <span className="flex size-7 shrink-0 items-center justify-center rounded-md bg-primary/10 text-primary">
                  <Icon className="size-4" aria-hidden="true" />
                </span>
                <span className="min-w-0 flex-1 truncate text-text">{todo.title}</span>
                <span className="text-xs text-text-secondary">{todo.dueDate ? shortDate(todo.dueDate) : TODO_TEXT.noDate}</span>
              </li>
            );
          })}
        </ul>
      )}
    </DashCard>
  );
}

/** "My Focus Today" as plain props, so its order and counts can be tested. */
export function FocusList(props: { todos: readonly PersonalTodo[]; today: string; onToggle: (todo: PersonalTodo) => void }) {
  const shown = todosForFocus(props.todos, 5);
  const done = props.todos.filter((t) => t.completedAt).length;
  const all = props.todos.length;
  const percent = all === 0 ? 0 : Math.round((done / all) * 100);
  return (
    <DashCard title={TODO_TEXT.focus} testId="my-focus" actions={<LinkButton link={{ view: 'my-tasks' }}>{TODO_TEXT.viewAllTasks}</LinkButton>}>
      <div className="flex items-center gap-3 text-sm">
        <span className="text-text-secondary" data-testid="focus-count">{`${done} / ${all} completed`}</span>
        <div className="h-2 flex-1 overflow-hidden rounded-full bg-border/60">
          <div className="h-full rounded-full bg-primary" style={{ width: `${percent}%` }} />
        </div>
        <span className="text-xs text-text-secondary tabular-nums">{percent}%</span>
      </div>
      {shown.length === 0 ? (
        <Quiet>{TODO_TEXT.focusEmpty}</Quiet>
      ) : (
        <ul className="flex flex-col gap-1" data-testid="focus-list">
          {shown.map((todo) => {
            const label = focusLabel(todo, props.today);
            return (
              <li key={todo.id} className="flex items-center gap-2 text-sm">
                <button
                  type="button"
                  role="checkbox"
                  aria-checked={Boolean(todo.completedAt)}
                  aria-label={todo.title}
                  onClick={() => props.onToggle(todo)}
                  className={cn(
                    'flex size-4 shrink-0 cursor-pointer items-center justify-center rounded border',
                    todo.completedAt ? 'border-primary bg-primary text-primary-foreground' : 'border-border',
                  )}
                >
                  {todo.completedAt ? <Check className="size-3" aria-hidden="true" /> : null}
                </button>
                <span className={cn('min-w-0 flex-1 truncate', todo.completedAt ? 'text-text-secondary line-through' : 'text-text')}>{todo.title}</span>
                <span className={cn('text-xs', label === 'Overdue' ? 'text-error' : 'text-text-secondary')}>{label}</span>
              </li>
            );
          })}
        </ul>
      )}
    </DashCard>
  );
}

export function FocusTodayCard() {
  const todos = useTodos();
  const update = useUpdateTodo();
  return <FocusList todos={todos.data ?? []} today={localDay(new Date())} onToggle={(todo) => update.mutate({ id: todo.id, completed: !todo.completedAt })} />;
}
