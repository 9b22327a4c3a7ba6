/** The boards a member may open, newest change first, and a way to start a new one. */
import { Presentation, Plus } from 'lucide-react';
import { Button, toastError } from '@zentrova-one/ui';
import { setActiveView } from '../../app/navigation';
import { useCanvases, useCreateCanvas } from '../queries';

export const BOARD_LIST_TEXT = {
  title: 'Whiteboards',
  create: 'New whiteboard',
  untitled: 'Untitled whiteboard',
  empty: 'No whiteboards yet.',
  objects: (n: number) => `${n} object${n === 1 ? '' : 's'}`,
  createFailed: "Couldn't create the whiteboard.",
} as const;

export function WhiteboardListPage() {
  const boards = useCanvases();
  const create = useCreateCanvas();
  const open = (canvasId: string) => setActiveView('canvas-board', { canvasId });
  const start = () =>
    create.mutate({ name: BOARD_LIST_TEXT.untitled, visibility: 'organisation' }, {
      onSuccess: (canvas) => open(canvas.id),
      onError: (error) => toastError(error, BOARD_LIST_TEXT.createFailed),
    });
  return (
    <div className="flex h-full flex-col gap-4 overflow-auto p-6">
      <div className="flex items-center">
        <h1 className="text-lg font-semibold text-slate-800">{BOARD_LIST_TEXT.title}</h1>
        <Button className="ml-auto" onClick={start} disabled={create.isPending}><Plus />{BOARD_LIST_TEXT.create}</Button>
      </div>
      {boards.data?.length === 0 && <p className="text-sm text-slate-500">{BOARD_LIST_TEXT.empty}</p>}
      <ul className="grid grid-cols-[repeat(auto-fill,minmax(220px,1fr))] gap-3">
        {boards.data?.map((b) => (
          <li key={b.id}>
            <button type="button" onClick={() => open(b.id)} className="flex w-full flex-col items-start gap-2 rounded-lg border border-slate-200 bg-white p-4 text-left hover:border-[#1769e8]">
              <span className="flex h-20 w-full items-center justify-center rounded-md" style={{ background: b.coverColor ?? '#f4f8ff' }}><Presentation className="size-6 text-slate-400" /></span>
              <span className="text-sm font-medium text-slate-800">{b.name}</span>
              <span className="text-xs text-slate-500">{BOARD_LIST_TEXT.objects(b.objectCount)}</span>
            </button>
          </li>
        ))}
      </ul>
    </div>
  );
}
