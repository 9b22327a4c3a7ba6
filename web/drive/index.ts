// Drive: the organisation's files (page to come).
export { driveFeature } from './feature';
