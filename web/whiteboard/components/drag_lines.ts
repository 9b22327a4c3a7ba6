/**
 * The connectors a drag bends and the snap guides, drawn on one 2D canvas while the drag runs.
 * Redrawing SVG paths on every pointer move makes the browser paint the document and sort the
 * board's paint into layers again; a canvas redrawn in place does neither. The drawing follows the
 * vector layer's: the same path, stroke, dash, end caps and label, and guides 1.5 pixels wide.
 */
import { connectorDrawing, type CapMarker } from '../lib/drawing';
import { buildRouteIndex } from '../lib/line_jumps';
import { connectorPolyline } from '../lib/routing';
import type { Guide } from '../lib/snap';
import type { CanvasObject, ObjectMap, Point } from '../lib/types';

export const GUIDE_COLOR = '#ff2d78';
const CAP_STROKE_WIDTH = 1.2;

/** What of the 2D context the drawing uses. */
export type DragLinesContext = Pick<
  CanvasRenderingContext2D,
  'setTransform' | 'clearRect' | 'save' | 'restore' | 'translate' | 'rotate' | 'beginPath' | 'moveTo' | 'lineTo' | 'closePath' | 'arc' | 'rect'
  | 'stroke' | 'fill' | 'setLineDash' | 'fillText' | 'strokeText'
  | 'strokeStyle' | 'fillStyle' | 'lineWidth' | 'lineCap' | 'lineJoin' | 'globalAlpha' | 'font' | 'textAlign' | 'textBaseline'
>;

/** Where the canvas looks: the board's viewport, the canvas size in screen pixels, and device pixels per screen pixel. */
export interface DragLinesView {
  x: number;
  y: number;
  zoom: number;
  width: number;
  height: number;
  ratio: number;
}

export interface DragGuides {
  vertical: readonly Guide[];
  horizontal: readonly Guide[];
}

/** Clears the canvas and draws the lines (in stacking order) and the guides over them. */
export function drawDragLines(ctx: DragLinesContext, lines: readonly CanvasObject[], byId: ObjectMap, guides: DragGuides, view: DragLinesView, fontFamily = 'sans-serif'): void {
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.clearRect(0, 0, view.width * view.ratio, view.height * view.ratio);
  const scale = view.ratio * view.zoom;
  ctx.setTransform(scale, 0, 0, scale, view.ratio * view.x, view.ratio * view.y);
  const jumps = lines.some((l) => l.style?.lineJumps) ? buildRouteIndex(byId) : undefined;
  for (const line of lines) drawConnector(ctx, line, byId, jumps, fontFamily);
  ctx.save();
  ctx.setLineDash([]);
  ctx.globalAlpha = 1;
  ctx.strokeStyle = GUIDE_COLOR;
  ctx.lineWidth = 1.5 / view.zoom;
  ctx.lineCap = 'butt';
  ctx.beginPath();
  for (const g of guides.vertical) { ctx.moveTo(g.pos, g.from); ctx.lineTo(g.pos, g.to); }
  for (const g of guides.horizontal) { ctx.moveTo(g.from, g.pos); ctx.lineTo(g.to, g.pos); }
  ctx.stroke();
  ctx.restore();
}

function drawConnector(ctx: DragLinesContext, connector: CanvasObject, byId: ObjectMap, jumps: ReturnType<typeof buildRouteIndex> | undefined, fontFamily: string) {
  const d = connectorDrawing(connector, byId, jumps);
  if (!d) return;
  ctx.save();
  ctx.globalAlpha = d.line.opacity;
  ctx.strokeStyle = d.line.stroke;
  ctx.lineWidth = d.line.strokeWidth;
  ctx.lineCap = d.line.lineCap;
  ctx.lineJoin = 'miter';
  ctx.setLineDash(d.line.dashArray ? d.line.dashArray.split(/[\s,]+/).map(Number) : []);
  ctx.stroke(new Path2D(d.path));
  ctx.setLineDash([]);
  if (d.startMarker || d.endMarker) {
    const pts = connectorPolyline(connector, byId);
    if (d.startMarker) {
      const [at, towards] = endSegment(pts, 'start');
      drawCap(ctx, d.startMarker, at, Math.atan2(towards.y - at.y, towards.x - at.x) + Math.PI, d.line.stroke);
    }
    if (d.endMarker) {
      const [at, from] = endSegment(pts, 'end');
      drawCap(ctx, d.endMarker, at, Math.atan2(at.y - from.y, at.x - from.x), d.line.stroke);
    }
  }
  if (d.label) {
    ctx.font = `${d.label.fontSize}px ${d.label.fontFamily ?? fontFamily}`;
    ctx.textAlign = 'center';
    ctx.textBaseline = 'middle';
    ctx.lineJoin = 'round';
    ctx.lineWidth = d.label.haloWidth;
    ctx.strokeStyle = '#fff';
    ctx.strokeText(d.label.text, d.label.at.x, d.label.at.y);
    ctx.fillStyle = d.label.color;
    ctx.fillText(d.label.text, d.label.at.x, d.label.at.y);
  }
  ctx.restore();
}

/** An end of the route and the nearest other point of it, which together give the direction there. */
function endSegment(pts: readonly Point[], end: 'start' | 'end'): [Point, Point] {
  const n = pts.length;
  const at = end === 'start' ? pts[0]! : pts[n - 1]!;
  for (let k = 1; k < n; k++) {
    const other = end === 'start' ? pts[k]! : pts[n - 1 - k]!;
    if (other.x !== at.x || other.y !== at.y) return [at, other];
  }
  return [at, end === 'start' ? { x: at.x + 1, y: at.y } : { x: at.x - 1, y: at.y }];
}

/** A cap as its SVG marker places it: the reference point on the end, the x axis along `angle`. */
function drawCap(ctx: DragLinesContext, marker: CapMarker, at: Point, angle: number, color: string) {
  ctx.save();
  ctx.translate(at.x, at.y);
  ctx.rotate(angle);
  ctx.translate(-marker.refX, -marker.refY);
  const s = marker.shape;
  ctx.beginPath();
  if (s.kind === 'circle') ctx.arc(s.cx, s.cy, s.r, 0, 2 * Math.PI);
  else if (s.kind === 'rect') ctx.rect(s.x, s.y, s.w, s.h);
  else {
    s.points.split(' ').forEach((pair, i) => {
      const [x, y] = pair.split(',').map(Number) as [number, number];
      if (i === 0) ctx.moveTo(x, y);
      else ctx.lineTo(x, y);
    });
    if (s.kind === 'polygon') ctx.closePath();
  }
  if (marker.filled) {
    ctx.fillStyle = color;
    ctx.fill();
  }
  ctx.strokeStyle = color;
  ctx.lineWidth = CAP_STROKE_WIDTH;
  ctx.lineCap = 'butt';
  ctx.lineJoin = 'miter';
  ctx.stroke();
  ctx.restore();
}
