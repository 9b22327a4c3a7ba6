import { memo, useCallback, useMemo, useRef, useState, useSyncExternalStore, type DragEvent } from 'react';
import { observeElementRect, useVirtualizer } from '@tanstack/react-virtual';
import { Bug, CalendarDays, ChevronLeft, ChevronRight, CircleCheck, Clock, ListTodo, MoreHorizontal, Pause, Plus, Search, Eye, Loader } from 'lucide-react';
import {
  Badge,
  Button,
  Card,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuSeparator,
  DropdownMenuTrigger,
  EmptyState,
  Input,
  UserAvatar,
  cn,
  formatDate,
  toast,
  toastError,
} from '@zentrova-one/ui';
import type { User } from '../../app/api';
import { copyToClipboard, useConfirm } from '../../app/bridge';
import { usePermissions } from '../../app/permissions';
import {
  ALL,
  BOARD_COLUMNS,
  boardColumns,
  boardFooter,
  calendarDays,
  completedTasks,
  dayChips,
  dropBody,
  dueDayKey,
  dueSoonTasks,
  filterTasks,
  isBugLikeTask,
  isDueSoon,
  localDayKey,
  type BoardColumnId,
} from '../lib/board';
import { taskLink } from '../lib/task_link';
import { useDeleteTask, useUpdateTask } from '../queries';
import { TASK_PRIORITIES, TASK_PRIORITY_LABELS, TASK_STATUSES, TASK_STATUS_LABELS, type Project, type Task, type TaskPriority, type TaskStatus } from '../types';
import { QuickTaskDialog } from './quick_task_dialog';
import { BOARD_TEXT as T } from './task_board_text';

export interface TaskBoardProps {
  /** Every task of the member's projects, sorted by due date. */
  tasks: readonly Task[];
  projects: readonly Project[];
  projectsById: ReadonlyMap<string, Project>;
  usersById: ReadonlyMap<string, User>;
  userId: string | null;
  canEdit: boolean;
  canCreate: boolean;
  onOpenTask(task: Task): void;
}

type Mode = 'kanban' | 'list' | 'calendar' | 'due-soon' | 'completed';

interface DragState {
  taskId: string | null;
  column: BoardColumnId | null;
  index: number | null;
}

const NO_DRAG: DragState = { taskId: null, column: null, index: null };

/**
 * The drag state outside React's state: each column reads only its own part
 * of it, so a move of the pointer re-renders the columns it concerns and
 * not the whole board.
 */
interface DragStore {
  get(): DragState;
  set(next: DragState): void;
  subscribe(listener: () => void): () => void;
}

function createDragStore(): DragStore {
  let state = NO_DRAG;
  const listeners = new Set<() => void>();
  return {
    get: () => state,
    set(next) {
      if (state.taskId === next.taskId && state.column === next.column && state.index === next.index) return;
      state = next;
      for (const listener of listeners) listener();
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}

const COLUMN_ICONS: Record<BoardColumnId, typeof ListTodo> = {
  todo: ListTodo,
  in_progress: Loader,
  in_review: Eye,
  blocked: Pause,
  bug: Bug,
  done: CircleCheck,
};

const selectClass = 'h-9 rounded-md border border-border bg-surface px-2 text-sm text-text';

/** Actions every card and row shares, bound once for the whole board. */
interface TaskActions {
  canEdit: boolean;
  canDelete: boolean;
  deleting: boolean;
  open(task: Task): void;
  move(task: Task, status: TaskStatus): void;
  remove(task: Task): void;
}

/**
 * Every task of the member's projects as a Kanban board, a list, a month
 * calendar, the due-soon list or the completed list, with filters, drag and
 * drop between columns and the quick "Add task" dialog.
 */
export function TaskBoard(props: TaskBoardProps) {
  const { can } = usePermissions();
  const [mode, setMode] = useState<Mode>('kanban');
  const [search, setSearch] = useState('');
  const [projectId, setProjectId] = useState(ALL);
  const [priority, setPriority] = useState(ALL);
  const [status, setStatus] = useState(ALL);
  const [moreOpen, setMoreOpen] = useState(false);
  const [adding, setAdding] = useState<{ open: boolean; status: TaskStatus; priority: TaskPriority }>({ open: false, status: 'todo', priority: 'medium' });
  const [dragStore] = useState(createDragStore);
  const update = useUpdateTask({ reportsErrors: true });
  const inlineUpdate = useUpdateTask();
  const remove = useDeleteTask({ reportsErrors: true });
  const { confirm, dialog } = useConfirm();

  const now = Date.now();
  const filtered = useMemo(
    () => filterTasks(props.tasks, { search, projectId, priority, status }, props.projectsById),
    [props.tasks, props.projectsById, search, projectId, priority, status],
  );
  const columns = useMemo(() => boardColumns(filtered), [filtered]);
  const dueSoon = useMemo(() => dueSoonTasks(filtered, now), [filtered, now]);
  const completed = useMemo(() => completedTasks(filtered), [filtered]);
  const footer = boardFooter(filtered, now);
  const sortedProjects = useMemo(() => [...props.projects].sort((a, b) => a.name.localeCompare(b.name)), [props.projects]);

  const { onOpenTask } = props;
  const { mutate: updateTask } = update;
  const { mutate: deleteTask } = remove;
  const actions: TaskActions = useMemo(
    () => ({
      canEdit: props.canEdit,
      canDelete: can('collaboration.task.delete'),
      deleting: remove.isPending,
      open: onOpenTask,
      move: (task, next) =>
        updateTask({ taskId: task.id, projectId: task.projectId, body: { status: next } }, { onError: (error) => toastError(error, T.moveFailed) }),
      remove: (task) => {
        void confirm({ title: T.deleteTask, message: T.confirmDelete(task.title), confirmLabel: T.deleteTask }).then((yes) => {
          if (yes) deleteTask({ taskId: task.id, projectId: task.projectId }, { onError: (error) => toastError(error, T.deleteFailed) });
        });
      },
    }),
    [props.canEdit, can, remove.isPending, onOpenTask, updateTask, deleteTask, confirm],
  );

  const tasksRef = useRef(props.tasks);
  tasksRef.current = props.tasks;
  const setDragIfChanged = dragStore.set;

  const onDrop = useCallback(
    (column: BoardColumnId, event: DragEvent) => {
      event.preventDefault();
      const drag = dragStore.get();
      const index = drag.column === column ? drag.index : null;
      const taskId = event.dataTransfer.getData('text/plain') || drag.taskId;
      setDragIfChanged(NO_DRAG);
      if (!props.canEdit || !taskId) return;
      const task = tasksRef.current.find((t) => t.id === taskId);
      if (!task) return;
      const body = dropBody(task, column, index);
      if (!body) return;
      updateTask({ taskId: task.id, projectId: task.projectId, body }, { onError: (error) => toastError(error, T.moveFailed) });
    },
    [props.canEdit, dragStore, setDragIfChanged, updateTask],
  );

  const openAdd = useCallback((nextStatus: TaskStatus, nextPriority: TaskPriority) => setAdding({ open: true, status: nextStatus, priority: nextPriority }), []);

  const stats = [
    [T.stats.total, props.tasks.length, ListTodo],
    [T.stats.inProgress, props.tasks.filter((t) => t.status === 'in_progress').length, Loader],
    [T.stats.dueSoon, props.tasks.filter((t) => isDueSoon(t, now)).length, Clock],
    [T.stats.completed, props.tasks.filter((t) => t.status === 'done').length, CircleCheck],
  ] as const;

  return (
    <div className="flex flex-col gap-4" data-testid="task-board">
      <div className="grid grid-cols-2 gap-3 lg:grid-cols-4">
        {stats.map(([[title, note], value, Icon]) => (
          <Card key={title} className="flex items-center gap-3 p-4">
            <Icon className="size-5 text-primary" />
            <div>
              <div className="text-xs text-text-muted">{title}</div>
              <div className="text-xl font-semibold text-text">{value}</div>
              <div className="text-xs text-text-muted">{note}</div>
            </div>
          </Card>
        ))}
      </div>

      <div className="flex flex-wrap items-center gap-2">
        <div className="relative min-w-48 flex-1">
          <Search className="absolute left-2 top-2.5 size-4 text-text-muted" />
          <Input className="pl-8" value={search} placeholder={T.searchPlaceholder} onChange={(e) => setSearch(e.target.value)} aria-label={T.searchPlaceholder} />
        </div>
        <select className={selectClass} value={projectId} onChange={(e) => setProjectId(e.target.value)} aria-label={T.allProjects}>
          <option value={ALL}>{T.allProjects}</option>
          {sortedProjects.map((p) => <option key={p.id} value={p.id}>{p.name}</option>)}
        </select>
        <select className={selectClass} value={priority} onChange={(e) => setPriority(e.target.value)} aria-label={T.allPriorities}>
          <option value={ALL}>{T.allPriorities}</option>
          {[...TASK_PRIORITIES].reverse().map((p) => <option key={p} value={p}>{TASK_PRIORITY_LABELS[p]}</option>)}
        </select>
        <select className={selectClass} value={status} onChange={(e) => setStatus(e.target.value)} aria-label={T.allStatuses}>
          <option value={ALL}>{T.allStatuses}</option>
          {TASK_STATUSES.map((s) => <option key={s} value={s}>{TASK_STATUS_LABELS[s]}</option>)}
        </select>
        <div className="flex rounded-md border border-border">
          {(['kanban', 'list'] as const).map((m) => (
            <Button key={m} size="sm" variant={mode === m ? 'default' : 'ghost'} onClick={() => setMode(m)} aria-pressed={mode === m}>
              {m === 'kanban' ? T.kanban : T.list}
            </Button>
          ))}
        </div>
        <Button size="sm" variant={moreOpen ? 'secondary' : 'ghost'} onClick={() => setMoreOpen((o) => !o)} aria-expanded={moreOpen}>
          {T.more}
        </Button>
        {props.canCreate && (
          <Button size="sm" onClick={() => openAdd('todo', 'medium')}>
            <Plus /> {T.addTask}
          </Button>
        )}
      </div>
      {moreOpen && (
        <div className="flex gap-2">
          <Button size="sm" variant={mode === 'calendar' ? 'default' : 'ghost'} onClick={() => setMode('calendar')}>
            <CalendarDays /> {T.calendar}
          </Button>
          <Button size="sm" variant={mode === 'due-soon' ? 'default' : 'ghost'} onClick={() => setMode('due-soon')}>
            {T.dueSoon} ({dueSoon.length})
          </Button>
          <Button size="sm" variant={mode === 'completed' ? 'default' : 'ghost'} onClick={() => setMode('completed')}>
            {T.completed} ({completed.length})
          </Button>
        </div>
      )}

      {mode === 'kanban' && (
        <div className="flex gap-3 overflow-x-auto pb-2" onDragEnd={() => setDragIfChanged({ taskId: null, column: null, index: null })}>
          {BOARD_COLUMNS.map((column) => (
            <BoardColumnView
              key={column.id}
              column={column.id}
              title={column.title}
              tasks={columns[column.id]}
              dragStore={dragStore}
              projectsById={props.projectsById}
              usersById={props.usersById}
              actions={actions}
              canCreate={props.canCreate}
              onAdd={openAdd}
              onDragState={setDragIfChanged}
              onDrop={onDrop}
            />
          ))}
        </div>
      )}
      {mode === 'list' && <TaskTable {...props} tasks={filtered} actions={actions} inlineUpdate={inlineUpdate} />}
      {mode === 'due-soon' &&
        (dueSoon.length === 0 ? <EmptyState icon={Clock} title={T.dueSoonEmpty[0]} description={T.dueSoonEmpty[1]} /> : <TaskTable {...props} tasks={dueSoon} actions={actions} inlineUpdate={inlineUpdate} />)}
      {mode === 'completed' &&
        (completed.length === 0 ? (
          <EmptyState icon={CircleCheck} title={T.completedEmpty[0]} description={T.completedEmpty[1]} />
        ) : (
          <TaskTable {...props} tasks={completed} actions={actions} inlineUpdate={inlineUpdate} />
        ))}
      {mode === 'calendar' && <TaskCalendar tasks={filtered} projectsById={props.projectsById} onOpenTask={props.onOpenTask} />}

      <div className="flex flex-wrap items-center gap-3 text-xs text-text-muted">
        <span>{footer.active}</span>
        <span>{footer.dueSoon}</span>
        <span>{footer.bugs}</span>
        <button type="button" className="ml-auto text-primary hover:underline" onClick={() => setMode('list')}>
          {T.viewAll}
        </button>
      </div>

      <QuickTaskDialog
        key={`${adding.open}-${adding.status}-${adding.priority}`}
        open={adding.open}
        onOpenChange={(open) => setAdding((a) => ({ ...a, open }))}
        projects={sortedProjects}
        userId={props.userId}
        status={adding.status}
        priority={adding.priority}
      />
      {dialog}
    </div>
  );
}

interface ColumnProps {
  column: BoardColumnId;
  title: string;
  tasks: Task[];
  dragStore: DragStore;
  projectsById: ReadonlyMap<string, Project>;
  usersById: ReadonlyMap<string, User>;
  actions: TaskActions;
  canCreate: boolean;
  onAdd(status: TaskStatus, priority: TaskPriority): void;
  onDragState(state: DragState): void;
  onDrop(column: BoardColumnId, event: DragEvent): void;
}

/** One column; only the column under the pointer changes while a card is dragged. */
const BoardColumnView = memo(function BoardColumnView(props: ColumnProps) {
  const { dragStore, column } = props;
  const over = useSyncExternalStore(dragStore.subscribe, () => dragStore.get().column === column);
  const dropIndex = useSyncExternalStore(dragStore.subscribe, () => (dragStore.get().column === column ? dragStore.get().index : null));
  const draggedId = useSyncExternalStore(dragStore.subscribe, () => dragStore.get().taskId);
  const Icon = COLUMN_ICONS[props.column];
  const { canEdit } = props.actions;
  const draggedIndex = draggedId ? props.tasks.findIndex((t) => t.id === draggedId) : -1;
  // No line at the dragged card's own place.
  const showLineAt = dropIndex !== null && dropIndex !== draggedIndex && dropIndex !== draggedIndex + 1 ? dropIndex : null;

  const overCard = (event: DragEvent<HTMLElement>) => {
    if (!canEdit) return;
    event.preventDefault();
    const card = (event.target as HTMLElement).closest<HTMLElement>('[data-card-index]');
    let index = props.tasks.length;
    if (card) {
      const rect = card.getBoundingClientRect();
      index = Number(card.dataset.cardIndex) + (event.clientY > rect.top + rect.height / 2 ? 1 : 0);
    }
    props.onDragState({ taskId: draggedId, column: props.column, index });
  };

  return (
    <section
      aria-label={props.title}
      data-column={props.column}
      data-count={props.tasks.length}
      data-over={over || undefined}
      className="relative flex w-72 shrink-0 flex-col gap-2 rounded-lg border border-border bg-surface-elevated p-2 [contain:layout_style]"
      onDragOver={overCard}
      onDragLeave={(event) => {
        const to = event.relatedTarget as Node | null;
        if (!to || !event.currentTarget.contains(to)) props.onDragState({ taskId: draggedId, column: null, index: null });
      }}
      onDrop={(event) => props.onDrop(props.column, event)}
    >
      {/* The ring of the column under the pointer: a layer of its own that only fades in and out, so showing it paints nothing again. */}
      <div aria-hidden className="pointer-events-none absolute -inset-px z-10 rounded-lg ring-2 ring-primary" style={{ opacity: over ? 1 : 0, willChange: 'opacity' }} />
      <header className="flex items-center gap-2 px-1 text-sm font-medium text-text">
        <Icon className="size-4" />
        <span>{props.title}</span>
        <span className={cn('ml-auto text-xs', props.column === 'bug' ? 'text-error' : 'text-text-muted')}>{props.tasks.length}</span>
      </header>
      <VirtualCards
        tasks={props.tasks}
        showLineAt={showLineAt}
        draggedId={draggedId}
        projectsById={props.projectsById}
        usersById={props.usersById}
        actions={props.actions}
        onDragStart={props.onDragState}
      />
      {props.canCreate && (
        <Button variant="ghost" size="sm" onClick={() => props.onAdd(BOARD_COLUMNS.find((c) => c.id === props.column)!.addStatus, BOARD_COLUMNS.find((c) => c.id === props.column)!.addPriority)}>
          <Plus /> {T.addTaskInColumn}
        </Button>
      )}
    </section>
  );
});

/** What a column is taken to be tall before the browser has laid it out (and in pages without layout). */
const UNMEASURED_COLUMN_HEIGHT = 720;
const ESTIMATED_CARD_HEIGHT = 128;
/** Room under the last card for the drop line at the column's end. */
const END_GAP = 8;

/** Keeps a zero height (no layout yet) from rendering an empty column. */
const observeColumnRect: typeof observeElementRect<HTMLDivElement> = (instance, cb) =>
  observeElementRect(instance, (rect) => cb(rect.height > 0 ? rect : { width: rect.width, height: UNMEASURED_COLUMN_HEIGHT }));

/**
 * A column's cards, only those in or near its visible part in the page: a
 * drag over a column of hundreds of tasks re-renders a screenful, not all.
 */
function VirtualCards(props: {
  tasks: Task[];
  showLineAt: number | null;
  draggedId: string | null;
  projectsById: ReadonlyMap<string, Project>;
  usersById: ReadonlyMap<string, User>;
  actions: TaskActions;
  onDragStart(state: DragState): void;
}) {
  const scroller = useRef<HTMLDivElement>(null);
  const virtualizer = useVirtualizer({
    count: props.tasks.length,
    getScrollElement: () => scroller.current,
    estimateSize: () => ESTIMATED_CARD_HEIGHT,
    overscan: 4,
    gap: 8,
    getItemKey: (index) => props.tasks[index]!.id,
    observeElementRect: observeColumnRect,
  });
  // The drop line is one element per column, moved and shown as a layer of its own: following the
  // pointer changes its transform and opacity only, which the compositor draws without painting the
  // cards again. It sits in the gap above the card at its place, or in the gap after the last card.
  const line = props.showLineAt;
  const total = virtualizer.getTotalSize();
  const lineTop = line === null ? 0 : line >= props.tasks.length ? total + 3 : line === 0 ? 0 : (virtualizer.measurementsCache[line]?.start ?? 0) - 5;
  return (
    <div ref={scroller} className="max-h-[70vh] min-h-4 overflow-y-auto" data-testid="column-cards">
      <div className="relative w-full" style={{ height: total + END_GAP }}>
        {virtualizer.getVirtualItems().map((item) => {
          const task = props.tasks[item.index]!;
          return (
            <div key={item.key} ref={virtualizer.measureElement} data-index={item.index} className="absolute left-0 top-0 w-full" style={{ transform: `translateY(${item.start}px)` }}>
              <TaskCard
                task={task}
                index={item.index}
                dragging={props.draggedId === task.id}
                project={props.projectsById.get(task.projectId)}
                assignee={task.assigneeId ? props.usersById.get(task.assigneeId) : undefined}
                actions={props.actions}
                onDragStart={props.onDragStart}
              />
            </div>
          );
        })}
        <div
          aria-hidden
          data-testid="drop-line"
          data-line-at={line ?? undefined}
          className="pointer-events-none absolute left-0 top-0 z-10 h-0.5 w-full rounded bg-primary"
          style={{ transform: `translateY(${lineTop}px)`, opacity: line === null ? 0 : 1, willChange: 'transform, opacity' }}
        />
      </div>
    </div>
  );
}

interface CardProps {
  task: Task;
  index: number;
  dragging: boolean;
  project: Project | undefined;
  assignee: User | undefined;
  actions: TaskActions;
  onDragStart(state: DragState): void;
}

const TaskCard = memo(function TaskCard({ task, index, dragging, project, assignee, actions, onDragStart }: CardProps) {
  const bugLike = isBugLikeTask(task);
  return (
    <article
      data-card-index={index}
      data-task-id={task.id}
      draggable={actions.canEdit}
      onDragStart={(event) => {
        event.dataTransfer.setData('text/plain', task.id);
        event.dataTransfer.effectAllowed = 'move';
        onDragStart({ taskId: task.id, column: null, index: null });
      }}
      onClick={() => actions.open(task)}
      className={cn(
        'cursor-pointer rounded-md border border-border bg-surface p-3 text-sm shadow-sm hover:border-primary',
        dragging && 'opacity-50',
      )}
    >
      <div className="flex items-start gap-2">
        <div className="min-w-0 flex-1">
          <div className="font-medium text-text">{task.title}</div>
          <div className="truncate text-xs text-text-muted">{project?.name ?? T.project}</div>
        </div>
        <TaskMenu task={task} actions={actions} />
      </div>
      <div className="mt-2 flex flex-wrap gap-1">
        {bugLike && <Badge variant="error">{T.bug}</Badge>}
        {task.priority && <Badge variant="secondary">{TASK_PRIORITY_LABELS[task.priority]}</Badge>}
        <Badge variant="secondary">{TASK_STATUS_LABELS[task.status]}</Badge>
      </div>
      <div className="mt-2 flex items-center justify-between text-xs text-text-muted">
        <span>{task.dueDate ? formatDate(task.dueDate) : T.noDueDate}</span>
        {assignee && <UserAvatar user={assignee} className="size-6" />}
      </div>
    </article>
  );
});

function TaskMenu({ task, actions }: { task: Task; actions: TaskActions }) {
  return (
    <DropdownMenu>
      <DropdownMenuTrigger asChild>
        <Button variant="ghost" size="icon" className="size-7" aria-label={T.taskActions} onClick={(e) => e.stopPropagation()}>
          <MoreHorizontal />
        </Button>
      </DropdownMenuTrigger>
      <DropdownMenuContent onClick={(e) => e.stopPropagation()}>
        <DropdownMenuItem onSelect={() => actions.open(task)}>{actions.canEdit ? T.editTask : T.openTask}</DropdownMenuItem>
        <DropdownMenuItem
          onSelect={() => void copyToClipboard(taskLink(task.projectId, task.id)).then(() => toast.success(T.linkCopied), (error) => toastError(error))}
        >
          {T.copyLink}
        </DropdownMenuItem>
        {actions.canEdit && (
          <>
            <DropdownMenuSeparator />
            {TASK_STATUSES.filter((s) => s !== task.status).map((s) => (
              <DropdownMenuItem key={s} onSelect={() => actions.move(task, s)}>
                {T.moveTo}
                {TASK_STATUS_LABELS[s]}
              </DropdownMenuItem>
            ))}
          </>
        )}
        {actions.canDelete && (
          <>
            <DropdownMenuSeparator />
            <DropdownMenuItem disabled={actions.deleting} onSelect={() => actions.remove(task)}>
              {T.deleteTask}
            </DropdownMenuItem>
          </>
        )}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}

interface TableProps extends TaskBoardProps {
  actions: TaskActions;
  inlineUpdate: ReturnType<typeof useUpdateTask>;
}

function TaskTable({ tasks, projectsById, usersById, actions, inlineUpdate }: TableProps & { tasks: readonly Task[] }) {
  if (tasks.length === 0) return <p className="p-6 text-center text-sm text-text-muted">{T.noneMatch}</p>;
  return (
    <table className="w-full text-left text-sm">
      <thead className="text-xs text-text-muted">
        <tr>
          {T.headers.map((h) => <th key={h} className="px-2 py-1 font-medium">{h}</th>)}
          <th />
        </tr>
      </thead>
      <tbody>
        {tasks.map((task) => {
          const assignee = task.assigneeId ? usersById.get(task.assigneeId) : undefined;
          return (
            <tr key={task.id} className="border-t border-border" data-task-id={task.id}>
              <td className="px-2 py-2">
                <button type="button" className="text-left font-medium text-text hover:underline" onClick={() => actions.open(task)}>
                  {task.title}
                </button>
                {actions.canEdit && (
                  <Button variant="ghost" size="sm" className="ml-1" onClick={() => actions.open(task)}>
                    {T.editTask}
                  </Button>
                )}
              </td>
              <td className="px-2 py-2 text-text-muted">{projectsById.get(task.projectId)?.name ?? T.project}</td>
              <td className="px-2 py-2">
                {actions.canEdit ? (
                  <select
                    className={selectClass}
                    value={task.status}
                    disabled={inlineUpdate.isPending}
                    aria-label={T.headers[2]}
                    onChange={(e) => inlineUpdate.mutate({ taskId: task.id, projectId: task.projectId, body: { status: e.target.value as TaskStatus } })}
                  >
                    {TASK_STATUSES.map((s) => <option key={s} value={s}>{TASK_STATUS_LABELS[s]}</option>)}
                  </select>
                ) : (
                  TASK_STATUS_LABELS[task.status]
                )}
              </td>
              <td className="px-2 py-2">{task.priority ? TASK_PRIORITY_LABELS[task.priority] : T.noDate}</td>
              <td className="px-2 py-2">{task.dueDate ? formatDate(task.dueDate) : T.noDate}</td>
              <td className="px-2 py-2">{assignee && <UserAvatar user={assignee} className="size-6" />}</td>
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}

/** A month of 42 days with the filtered tasks on their due days. */
export function TaskCalendar(props: { tasks: readonly Task[]; projectsById: ReadonlyMap<string, Project>; onOpenTask(task: Task): void }) {
  const today = new Date();
  const [month, setMonth] = useState({ year: today.getFullYear(), month: today.getMonth() });
  const days = calendarDays(month.year, month.month);
  const byDay = useMemo(() => {
    const map = new Map<string, Task[]>();
    for (const task of props.tasks) {
      if (!task.dueDate) continue;
      const key = dueDayKey(task.dueDate);
      map.set(key, [...(map.get(key) ?? []), task]);
    }
    return map;
  }, [props.tasks]);
  const step = (delta: number) => setMonth((m) => {
    const d = new Date(m.year, m.month + delta, 1);
    return { year: d.getFullYear(), month: d.getMonth() };
  });
  const todayKey = localDayKey(today);
  return (
    <div className="flex flex-col gap-2" data-testid="task-calendar">
      <div className="flex items-center gap-2">
        <Button variant="ghost" size="icon" aria-label={T.previousMonth} onClick={() => step(-1)}><ChevronLeft /></Button>
        <span className="min-w-40 text-center font-medium">{new Date(month.year, month.month, 1).toLocaleDateString(undefined, { month: 'long', year: 'numeric' })}</span>
        <Button variant="ghost" size="icon" aria-label={T.nextMonth} onClick={() => step(1)}><ChevronRight /></Button>
        <Button variant="secondary" size="sm" onClick={() => setMonth({ year: today.getFullYear(), month: today.getMonth() })}>{T.today}</Button>
      </div>
      <div className="grid grid-cols-7 gap-px rounded-md border border-border bg-border text-xs">
        {T.weekdays.map((d) => <div key={d} className="bg-surface-elevated p-1 text-center font-medium text-text-muted">{d}</div>)}
        {days.map((day) => {
          const key = localDayKey(day);
          const { shown, more } = dayChips(byDay.get(key) ?? []);
          return (
            <div key={key} className={cn('min-h-20 bg-surface p-1', day.getMonth() !== month.month && 'opacity-50')}>
              <div className={cn('mb-1 text-right', key === todayKey ? 'font-semibold text-primary' : 'text-text-muted')}>{day.getDate()}</div>
              {shown.map((task) => (
                <button
                  key={task.id}
                  type="button"
                  title={`${task.title} — ${props.projectsById.get(task.projectId)?.name ?? T.project}`}
                  onClick={() => props.onOpenTask(task)}
                  className={cn(
                    'mb-0.5 block w-full truncate rounded px-1 text-left',
                    task.status === 'done' ? 'text-text-muted line-through' : isBugLikeTask(task) ? 'bg-error/10 text-error' : 'bg-primary/10 text-primary',
                  )}
                >
                  {task.title}
                </button>
              ))}
              {more > 0 && <div className="text-text-muted">+{more} more</div>}
            </div>
          );
        })}
      </div>
    </div>
  );
}
