/** One board object that is not a line, drawn as a box at its rectangle: stickies, shapes, frames, text and cards. */
import { memo } from 'react';
import type { CanvasObject } from '../lib/types';

const STICKY_COLORS: Record<string, string> = {
  yellow: '#fff3a3', pink: '#ffd6e7', green: '#d3f5d9', blue: '#d6e9ff', purple: '#e6dcff', orange: '#ffe0c2', gray: '#eceff3',
};

const str = (v: unknown, fallback = ''): string => (typeof v === 'string' ? v : fallback);
const n = (v: unknown, fallback: number): number => (typeof v === 'number' && Number.isFinite(v) ? v : fallback);

function labelOf(o: CanvasObject): string {
  const m = o.metadata ?? {};
  return str(m.text) || str(o.style?.text) || str(m.title) || str(m.name) || str(m.fileName);
}

function Body({ object: o }: { object: CanvasObject }) {
  const style = o.style ?? {};
  const text = labelOf(o);
  switch (o.type) {
    case 'STICKY':
      return (
        <div className="h-full w-full rounded-sm p-3 shadow-md" style={{ background: STICKY_COLORS[str(style.stickyColor, 'yellow')] ?? str(style.stickyColor, '#fff3a3') }}>
          <p className="whitespace-pre-wrap break-words text-slate-800" style={{ fontSize: n(style.fontSize, 12) }}>{text}</p>
        </div>
      );
    case 'SHAPE':
    case 'DIAGRAM':
    case 'MINDMAP': {
      const shape = str(style.shape, 'rounded');
      const radius = shape === 'ellipse' || shape === 'circle' ? '50%' : shape === 'rectangle' || shape === 'square' ? '2px' : '12px';
      return (
        <div
          className="flex h-full w-full items-center justify-center p-2 text-center"
          style={{ background: str(style.fill, '#eef4ff'), border: `2px solid ${str(style.stroke, '#1769e8')}`, borderRadius: radius, fontSize: n(style.fontSize, 13), color: str(style.color, '#273248') }}
        >
          <span className="whitespace-pre-wrap break-words">{text}</span>
        </div>
      );
    }
    case 'FRAME':
      return (
        <div className="h-full w-full rounded-md" style={{ background: str(style.fill, '#f4f8ff'), border: `1px solid ${str(style.stroke, '#d9e2ee')}` }}>
          <div className="px-3 py-2 text-[13px] font-semibold text-slate-600">{str(o.metadata?.name, 'Frame')}</div>
        </div>
      );
    case 'TEXT':
      return <p className="whitespace-pre-wrap break-words" style={{ fontSize: n(style.fontSize, 18), color: str(style.color, '#273248') }}>{text}</p>;
    case 'TABLE': {
      const rows = Array.isArray(o.metadata?.rows) ? (o.metadata.rows as unknown[][]) : [];
      return (
        <table className="h-full w-full border-collapse bg-white text-[12px]">
          <tbody>
            {rows.map((row, i) => (
              <tr key={i}>{(Array.isArray(row) ? row : []).map((cell, k) => <td key={k} className={`border border-slate-300 px-2 ${i === 0 ? 'font-semibold' : ''}`}>{str(cell)}</td>)}</tr>
            ))}
          </tbody>
        </table>
      );
    }
    default:
      return (
        <div className="flex h-full w-full flex-col rounded-lg border border-slate-300 bg-white p-3 shadow-sm">
          <span className="text-[10px] font-semibold uppercase tracking-wide text-slate-400">{o.type.toLowerCase()}</span>
          <span className="mt-1 text-[13px] font-medium text-slate-800">{text}</span>
        </div>
      );
  }
}

/** Frames lie under the line layer, every other object over it, each in its own zIndex order. */
export const LINE_LAYER_LEVEL = 500_000;
export function stackLevel(o: CanvasObject): number {
  return Math.round(o.zIndex) + (o.type === 'FRAME' ? 100_000 : 1_000_000);
}

export const ObjectBox = memo(function ObjectBox({ object: o, editing }: { object: CanvasObject; editing: boolean }) {
  return (
    <div
      data-object-id={o.id}
      className="absolute select-none"
      style={{
        left: o.x, top: o.y, width: o.width, height: o.height, zIndex: stackLevel(o),
        transform: o.rotation ? `rotate(${o.rotation}deg)` : undefined, visibility: editing ? 'hidden' : undefined,
        // Each box lays out on its own, so moving one does not lay out the others.
        contain: 'layout style',
      }}
    >
      <Body object={o} />
    </div>
  );
});
