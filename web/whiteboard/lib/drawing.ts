/**
 * How connectors and pen strokes are drawn in the board's vector layer, as plain descriptions the
 * canvas turns into SVG elements: the path, the stroke, the dash, the end markers and the label.
 */
import { num, penPath, penPoints } from './geometry';
import { lineJumpPath, type RouteIndex } from './line_jumps';
import { connectorCap, connectorPath, hasBrokenEnd, routeMidpoint, type ConnectorCap } from './routing';
import type { CanvasObject, ObjectMap, Point } from './types';

export const CONNECTOR_STROKE = '#68758a';
export const CONNECTOR_STROKE_WIDTH = 1.8;
export const PEN_STROKE = '#465168';
export const PEN_STROKE_WIDTH = 2.5;
/** Width of the invisible copy of a connector that takes the pointer. */
export const CONNECTOR_POINTER_WIDTH = 12;

export type Dash = 'solid' | 'dashed' | 'dotted';

export interface StrokeDrawing {
  stroke: string;
  strokeWidth: number;
  opacity: number;
  dashArray: string | null;
  lineCap: 'butt' | 'round';
}

export interface CapMarker {
  cap: Exclude<ConnectorCap, 'none'>;
  width: 10;
  height: 8;
  refX: number;
  refY: 4;
  /** Outline of the shape within the 10 by 8 box, drawn for the end; the start mirrors it. */
  shape: { kind: 'polyline' | 'polygon'; points: string } | { kind: 'circle'; cx: number; cy: number; r: number } | { kind: 'rect'; x: number; y: number; w: number; h: number };
  filled: boolean;
  mirrored: boolean;
}

export interface ConnectorDrawing {
  path: string;
  pointerWidth: number;
  line: StrokeDrawing;
  startMarker: CapMarker | null;
  endMarker: CapMarker | null;
  label: { text: string; at: Point; fontSize: number; fontWeight: string; fontFamily?: string; color: string; haloWidth: number } | null;
}

const END_REF_X: Record<Exclude<ConnectorCap, 'none'>, number> = {
  arrow: 9, filled: 9.5, stealth: 9.5, diamond: 9.5, circle: 8, square: 8,
};

/** The marker of a cap at one end; null for "none". */
export function capMarker(cap: ConnectorCap, end: 'start' | 'end'): CapMarker | null {
  if (cap === 'none') return null;
  const shapes: Record<Exclude<ConnectorCap, 'none'>, CapMarker['shape']> = {
    arrow: { kind: 'polyline', points: '1.5,1 9,4 1.5,7' },
    filled: { kind: 'polygon', points: '1.5,2 9.5,4 1.5,6' },
    stealth: { kind: 'polygon', points: '0.5,0.5 9.5,4 0.5,7.5 3,4' },
    diamond: { kind: 'polygon', points: '1,4 5.2,0.8 9.4,4 5.2,7.2' },
    circle: { kind: 'circle', cx: 4.6, cy: 4, r: 3 },
    square: { kind: 'rect', x: 1.6, y: 1, w: 6, h: 6 },
  };
  const refX = end === 'end' ? END_REF_X[cap] : 10 - END_REF_X[cap];
  return {
    cap, width: 10, height: 8, refX, refY: 4, shape: shapes[cap],
    filled: cap === 'filled' || cap === 'stealth' || cap === 'diamond',
    mirrored: end === 'start',
  };
}

function dashOf(style: Record<string, unknown>): Dash {
  const d = style.dash;
  if (d === 'solid' || d === 'dashed' || d === 'dotted') return d;
  return style.dashed ? 'dashed' : 'solid';
}

function strokeOf(style: Record<string, unknown>, stroke: string, width: number): StrokeDrawing {
  const strokeWidth = typeof style.strokeWidth === 'number' ? style.strokeWidth : width;
  const dash = dashOf(style);
  return {
    stroke: typeof style.stroke === 'string' ? style.stroke : stroke,
    strokeWidth,
    opacity: typeof style.opacity === 'number' ? style.opacity : 1,
    dashArray: dash === 'dotted' ? `0.01 ${num(Math.max(4.5, 3 * strokeWidth))}` : dash === 'dashed' ? '6 4' : null,
    lineCap: dash === 'dotted' ? 'round' : 'butt',
  };
}

/** How to draw a connector; null when one of its ends names a missing or hidden object. */
export function connectorDrawing(connector: CanvasObject, byId: ObjectMap, index?: RouteIndex): ConnectorDrawing | null {
  if (connector.hidden || hasBrokenEnd(connector, byId)) return null;
  const style = connector.style ?? {};
  const path = style.lineJumps ? lineJumpPath(connector, byId, index) : connectorPath(connector, byId).path;
  const line = strokeOf(style, CONNECTOR_STROKE, CONNECTOR_STROKE_WIDTH);
  const text = typeof style.label === 'string' && style.label !== '' ? style.label : null;
  const fontSize = typeof style.fontSize === 'number' ? style.fontSize : 14;
  return {
    path,
    pointerWidth: CONNECTOR_POINTER_WIDTH,
    line,
    startMarker: capMarker(connectorCap(style, 'start'), 'start'),
    endMarker: capMarker(connectorCap(style, 'end'), 'end'),
    label: text === null ? null : {
      text,
      at: routeMidpoint(connector, byId),
      fontSize,
      fontWeight: typeof style.fontWeight === 'string' ? style.fontWeight : 'medium',
      fontFamily: typeof style.fontFamily === 'string' ? style.fontFamily : undefined,
      color: typeof style.color === 'string' ? style.color : line.stroke,
      haloWidth: Math.max(5, 0.32 * fontSize),
    },
  };
}

/** How to draw a pen stroke: its smoothed path with round caps and joins. */
export function penDrawing(object: CanvasObject): { path: string; line: StrokeDrawing } {
  const style = object.style ?? {};
  return { path: penPath(penPoints(object)), line: { ...strokeOf({ ...style, dash: 'solid' }, PEN_STROKE, PEN_STROKE_WIDTH), lineCap: 'round' } };
}
