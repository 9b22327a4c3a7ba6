/** The board's vector layer: connectors with their caps and labels, pen strokes, previews and guide lines. */
import { memo, useMemo } from 'react';
import { capMarker, connectorDrawing, penDrawing, type CapMarker } from '../lib/drawing';
import { buildRouteIndex } from '../lib/line_jumps';
import { penPath } from '../lib/geometry';
import type { Guide } from '../lib/snap';
import type { CanvasObject, ObjectMap, Point } from '../lib/types';
import { LINE_LAYER_LEVEL } from './object_box';

const GUIDE_COLOR = '#ff2d78';

function Marker({ id, marker, color }: { id: string; marker: CapMarker; color: string }) {
  const s = marker.shape;
  const paint = { fill: marker.filled ? color : 'none', stroke: color, strokeWidth: 1.2 };
  return (
    <marker id={id} viewBox="0 0 10 8" markerWidth={marker.width} markerHeight={marker.height} refX={marker.refX} refY={marker.refY} orient={marker.mirrored ? 'auto-start-reverse' : 'auto'} markerUnits="userSpaceOnUse">
      {s.kind === 'circle' ? <circle cx={s.cx} cy={s.cy} r={s.r} {...paint} />
        : s.kind === 'rect' ? <rect x={s.x} y={s.y} width={s.w} height={s.h} {...paint} />
        : s.kind === 'polygon' ? <polygon points={s.points} {...paint} />
        : <polyline points={s.points} {...paint} />}
    </marker>
  );
}

type LineProps = { object: CanvasObject; byId: ObjectMap; needsJumps: ReturnType<typeof buildRouteIndex> | undefined };

const endId = (o: CanvasObject, key: 'startObjectId' | 'endObjectId') => (typeof o.metadata?.[key] === 'string' ? (o.metadata[key] as string) : '');

/** A line draws again only when it, one of the objects at its ends, or the jump index changed. */
function sameLine(a: LineProps, b: LineProps): boolean {
  if (a.object !== b.object || a.needsJumps !== b.needsJumps) return false;
  if (b.needsJumps) return a.byId === b.byId;
  const s = endId(b.object, 'startObjectId');
  const e = endId(b.object, 'endObjectId');
  return a.byId.get(s) === b.byId.get(s) && a.byId.get(e) === b.byId.get(e);
}

const Line = memo(function Line({ object, byId, needsJumps }: LineProps) {
  if (object.type === 'PEN') {
    const pen = penDrawing(object);
    return <path d={pen.path} fill="none" stroke={pen.line.stroke} strokeWidth={pen.line.strokeWidth} strokeLinecap="round" strokeLinejoin="round" opacity={pen.line.opacity} />;
  }
  const d = connectorDrawing(object, byId, needsJumps);
  if (!d) return null;
  const start = d.startMarker ? `wb-cap-${object.id}-s` : undefined;
  const end = d.endMarker ? `wb-cap-${object.id}-e` : undefined;
  return (
    <g data-connector-id={object.id}>
      {(d.startMarker || d.endMarker) && (
        <defs>
          {d.startMarker && <Marker id={start!} marker={d.startMarker} color={d.line.stroke} />}
          {d.endMarker && <Marker id={end!} marker={d.endMarker} color={d.line.stroke} />}
        </defs>
      )}
      <path
        d={d.path} fill="none" stroke={d.line.stroke} strokeWidth={d.line.strokeWidth} strokeDasharray={d.line.dashArray ?? undefined}
        strokeLinecap={d.line.lineCap} opacity={d.line.opacity} markerStart={start && `url(#${start})`} markerEnd={end && `url(#${end})`}
      />
      {d.label && (
        <text x={d.label.at.x} y={d.label.at.y} textAnchor="middle" dominantBaseline="middle" fontSize={d.label.fontSize} fill={d.label.color} stroke="#fff" strokeWidth={d.label.haloWidth} paintOrder="stroke">
          {d.label.text}
        </text>
      )}
    </g>
  );
}, sameLine);

export interface VectorLayerProps {
  lines: CanvasObject[];
  byId: ObjectMap;
  penDraft: Point[] | null;
  /** Dashed previews: a connector being dragged out and the quick-connect ghost's connector. */
  previews: string[];
  guides: { vertical: Guide[]; horizontal: Guide[] };
  zoom: number;
}

const PREVIEW_ARROW = capMarker('filled', 'end')!;

export function VectorLayer({ lines, byId, penDraft, previews, guides, zoom }: VectorLayerProps) {
  const jumps = useMemo(() => (lines.some((l) => l.style?.lineJumps) ? buildRouteIndex(byId) : undefined), [lines, byId]);
  return (
    <svg className="pointer-events-none absolute left-0 top-0 overflow-visible" width={1} height={1} style={{ zIndex: LINE_LAYER_LEVEL }}>
      <defs><Marker id="wb-preview-arrow" marker={PREVIEW_ARROW} color="#1769e8" /></defs>
      {lines.map((l) => <Line key={l.id} object={l} byId={byId} needsJumps={jumps} />)}
      {penDraft && penDraft.length > 1 && <path d={penPath(penDraft)} fill="none" stroke="#465168" strokeWidth={2.5} strokeLinecap="round" strokeLinejoin="round" />}
      {previews.map((d, i) => (
        <path key={i} d={d} fill="none" stroke="#1769e8" strokeWidth={1.8} strokeDasharray="5 4" markerEnd="url(#wb-preview-arrow)" />
      ))}
      {guides.vertical.map((g) => <line key={`v${g.pos}`} x1={g.pos} x2={g.pos} y1={g.from} y2={g.to} stroke={GUIDE_COLOR} strokeWidth={1.5 / zoom} />)}
      {guides.horizontal.map((g) => <line key={`h${g.pos}`} y1={g.pos} y2={g.pos} x1={g.from} x2={g.to} stroke={GUIDE_COLOR} strokeWidth={1.5 / zoom} />)}
    </svg>
  );
}
