/** One board object that is not a line, drawn as a box at its rectangle: stickies, shapes, frames, text and cards. */
import { memo } from 'react';
import type { CanvasObject } from '../lib/types';
import { renderObject, type RenderContext } from './object_renderers';

/** Frames lie under the line layer, every other object over it, each in its own zIndex order. */
export const LINE_LAYER_LEVEL = 500_000;
export function stackLevel(o: CanvasObject): number {
  return Math.round(o.zIndex) + (o.type === 'FRAME' ? 100_000 : 1_000_000);
}

const NO_CONTEXT: RenderContext = { selected: false, zoom: 1, editing: false, readOnly: true };

export const ObjectBox = memo(function ObjectBox({ object: o, editing, context = NO_CONTEXT }: { object: CanvasObject; editing: boolean; context?: RenderContext }) {
  return (
    <div
      data-object-id={o.id}
      data-object-type={o.type}
      className="absolute select-none"
      style={{
        left: o.x, top: o.y, width: o.width, height: o.height, zIndex: stackLevel(o),
        transform: o.rotation ? `rotate(${o.rotation}deg)` : undefined, visibility: editing ? 'hidden' : undefined,
        // Each box lays out on its own, so moving one does not lay out the others.
        contain: 'layout style',
        opacity: typeof o.style?.opacity === 'number' ? Math.min(1, Math.max(0.1, o.style.opacity)) : undefined,
      }}
    >
      {renderObject(o, { ...context, editing })}
    </div>
  );
});
