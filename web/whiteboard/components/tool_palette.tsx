/** The tools of an editable board, down its left edge. */
import { Frame, Hand, MousePointer2, Pencil, Shapes, StickyNote, Type } from 'lucide-react';
import { useStore } from 'zustand';
import { whiteboardStore as store } from '../board_session';

export const TOOLS = [
  { tool: 'select', label: 'Select', icon: MousePointer2 },
  { tool: 'hand', label: 'Hand', icon: Hand },
  { tool: 'sticky', label: 'Sticky note', icon: StickyNote },
  { tool: 'text', label: 'Text', icon: Type },
  { tool: 'shape', label: 'Shape', icon: Shapes },
  { tool: 'frame', label: 'Frame', icon: Frame },
  { tool: 'pen', label: 'Pen', icon: Pencil },
] as const;

export function ToolPalette() {
  const active = useStore(store, (s) => s.tool);
  return (
    <div role="toolbar" aria-label="Tools" className="flex w-12 shrink-0 flex-col items-center gap-1 border-r border-slate-200 bg-white py-2">
      {TOOLS.map(({ tool, label, icon: Icon }) => (
        <button
          key={tool}
          type="button"
          title={label}
          aria-label={label}
          aria-pressed={active === tool}
          onClick={() => store.getState().setTool(tool)}
          className={`flex size-9 items-center justify-center rounded-md ${active === tool ? 'bg-[#eef4ff] text-[#1769e8]' : 'text-slate-600 hover:bg-slate-100'}`}
        >
          <Icon className="size-[18px]" />
        </button>
      ))}
    </div>
  );
}
