// The pieces the workspace sidebar and the features' sections of it are built of.
export { Empty, Row, Section, type RowProps } from './sidebar_parts';
export { PRESENCE_TICK_MS, useTick } from './presence_tick';
