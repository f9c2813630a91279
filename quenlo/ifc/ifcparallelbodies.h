#pragma once
// Building the bodies of many elements at once.
class CIfcBodyBuilder;

// Builds the bodies of the elements `builder` queued while it deferred bodies, on several
// threads (each with a worker builder of its own), then adds the workers' notes and cuts to
// `builder` and empties its queue. The bodies, colours, reasons and counts are those building
// them one after the other in queue order gives (which `inParallel` false does). An exception
// thrown while building a body is thrown again here once every other body is built. The
// builder's progress (when set) follows the bodies built; once it is cancelled, no more are.
void BuildQueuedBodies(CIfcBodyBuilder& builder, bool inParallel = true);

// How many threads of Open CASCADE's default pool work on one job: as many as the processors
// this process may run on.
int IfcPoolThreads();
